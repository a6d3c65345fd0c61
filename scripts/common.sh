# Sourced by the scripts that build.

# Parallel jobs of the build (and of CTest): JOBS for machines with few
# processors or little memory, else one per processor.
jobs="${JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number of at least 1, not '$jobs'" >&2
  exit 2
fi

# Configures build-test/: the program, its tests, the soak and the fuzzer,
# under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
configure_test_build() {
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTARROW_SANITIZE=ON -DTARROW_WERROR=ON \
    -DTARROW_TESTS=ON -DTARROW_FUZZ=ON >/dev/null
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
