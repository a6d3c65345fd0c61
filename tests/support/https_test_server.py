#!/usr/bin/python3
"""A small HTTPS server on 127.0.0.1 for the update tests.

usage: https_test_server.py <cert.pem> <key.pem> <routes.json> <port file> <request log>

It listens on a free port of 127.0.0.1 and writes the port number to the
port file once it accepts connections. Every request reads the routes file
afresh, so a test can change the answers while the server runs. Routes map a
path to an answer:
  {"status": 200, "body": "text"}        a text body with its length
  {"body_file": "/path"}                 a file's bytes with their length
  {"body_file": "/path", "no_length": true}
                                         the bytes with no length, ended by
                                         closing the connection
  {"redirect": "address"}                302 to that address
  {"hang": true}                         reads the request, never answers
  {"slow": true}                         answers 200 with a length of 1000
                                         bytes and sends one byte a second
Unknown paths get 404. Each request's path is appended to the request log.
The server ends by itself once the test program that started it has gone
(also when that program crashed).
"""

import http.server
import json
import os
import ssl
import sys
import threading
import time


def end_with_parent():
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    cert, key, routes_file, port_file, log_file = sys.argv[1:6]
    threading.Thread(target=end_with_parent, daemon=True).start()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, format, *args):
            pass

        def do_GET(self):
            with open(log_file, "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            with open(routes_file, encoding="utf-8") as f:
                routes = json.load(f)
            route = routes.get(self.path)
            if route is None:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if route.get("hang"):
                time.sleep(120)
                return
            if route.get("slow"):
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                try:
                    for _ in range(120):
                        self.wfile.write(b"x")
                        self.wfile.flush()
                        time.sleep(1)
                except OSError:
                    pass  # the client has gone
                return
            if "redirect" in route:
                self.send_response(302)
                self.send_header("Location", route["redirect"])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if "body_file" in route:
                with open(route["body_file"], "rb") as f:
                    body = f.read()
            else:
                body = route.get("body", "").encode("utf-8")
            self.send_response(route.get("status", 200))
            if not route.get("no_length"):
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".part", "w", encoding="utf-8") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
