// Start-up: the window arrives with the program shell.
int main() { return 0; }
