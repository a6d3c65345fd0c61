/*
 * Builds everything the server needs in one temporary folder, starts the Python process on it and
 * reads back the port that appears there. The constructor goes through certificates, route table,
 * process and port in that order, so a finished object has an address to connect to. Afterwards
 * each route change rewrites the whole table on disk from the map in memory, and the requests come
 * back from a log file. The destructor stops the process before the folder goes.
 */
#pragma once
// A local HTTPS server for the update tests: a test certificate authority
// and a server certificate for 127.0.0.1 made with openssl when the server
// starts, and tests/support/https_test_server.py serving the routes a test
// sets. Nothing here leaves this machine.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "support/test_env.h"

extern char** environ;

namespace tarrow::testing {

class LocalHttpsServer {
public:
    LocalHttpsServer() {
        make_certificates();
        // No route is set yet, so this writes "{}": the file exists before the process that is
        // given its path.
        write_routes();
        const std::string script = std::string(TARROW_SOURCE_DIR) + "/tests/support/https_test_server.py";
        const std::vector<std::string> args = {"/usr/bin/python3",
                                               script,
                                               (dir_ / "server.pem").string(),
                                               (dir_ / "server.key").string(),
                                               (dir_ / "routes.json").string(),
                                               (dir_ / "port").string(),
                                               (dir_ / "requests.log").string()};
        // The pointers refer to the strings in `args`, which stays unchanged and alive until the
        // spawn is done; the null pointer ends the list.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("could not start the test server");
        // Waits for the port; a server that has not started in this time
        // has failed, which the tests then report.
        for (int i = 0; i < 400 && port_.empty(); ++i) {
            // A missing file reads as empty text, so the loop goes on until the port is written.
            port_ = read_text(dir_ / "port");
            // 400 tries at 50 ms each give the server about 20 seconds.
            if (port_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (port_.empty()) throw std::runtime_error("the test server did not start");
    }

    ~LocalHttpsServer() {
        // The guard matters because kill() with -1 would signal every process the user may signal.
        // Waiting reaps the child, and `dir_` is removed only after this body ends.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // A copy would signal and reap the same process a second time.
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // "127.0.0.1:<port>"
    std::string host() const { return "127.0.0.1:" + port_; }
    std::string url(const std::string& path) const { return "https://" + host() + path; }
    // The authority that signed the server's certificate, and one that did not.
    fs::path ca_bundle() const { return dir_ / "ca.pem"; }
    fs::path other_ca_bundle() const { return dir_ / "other-ca.pem"; }

    // Answers: a body (text or bytes), a redirect, a slow answer or no answer
    // at all.
    void serve(const std::string& path, const std::string& body, int status = 200, bool with_length = true) {
        // A fresh file for each call, so serving a path again leaves the body of its earlier
        // answer untouched. It is written before the table names it.
        const fs::path file = dir_ / ("body-" + std::to_string(bodies_++));
        write_text(file, body);
        // As the first call, serve("/a", "x", 404, false) stores {"body_file": "<dir>/body-0",
        // "status": 404, "no_length": true}.
        routes_[path] = "{\"body_file\": \"" + file.string() + "\", \"status\": " + std::to_string(status) +
                        (with_length ? "" : ", \"no_length\": true") + "}";
        write_routes();
    }
    void redirect(const std::string& path, const std::string& to) {
        routes_[path] = "{\"redirect\": \"" + to + "\"}";
        write_routes();
    }
    void hang(const std::string& path) {
        routes_[path] = "{\"hang\": true}";
        write_routes();
    }
    // Sends the headers, then a byte a second of a body that never completes.
    void slow(const std::string& path) {
        routes_[path] = "{\"slow\": true}";
        write_routes();
    }

    // Paths requested so far, in order.
    std::vector<std::string> requests() const {
        // Stays empty while there is no log file yet.
        std::vector<std::string> out;
        std::istringstream log(read_text(dir_ / "requests.log"));
        for (std::string line; std::getline(log, line);) out.push_back(line);
        return out;
    }

private:
    void openssl(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto result = run_process(argv);
        if (!result || result->exit_code != 0)
            throw std::runtime_error("openssl failed: " + (result ? result->err : result.error()));
    }

    void make_certificate_authority(const std::string& name, const std::string& subject) {
        // -x509 makes the certificate self-signed, and -nodes leaves the key unencrypted, so
        // openssl asks for no passphrase.
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 (dir_ / (name + ".key")).string(), "-out", (dir_ / (name + ".pem")).string(), "-days", "2", "-subj",
                 subject, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign"});
    }

    void make_certificates() {
        make_certificate_authority("ca", "/CN=Tarrow Test Authority");
        make_certificate_authority("other-ca", "/CN=Tarrow Other Authority");
        openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 (dir_ / "server.key").string(), "-out", (dir_ / "server.csr").string(), "-subj", "/CN=127.0.0.1"});
        // Clients check an IP address against the subjectAltName entries, so the common name alone
        // would not do. The signing step below reads these extensions from this file.
        write_text(dir_ / "server.ext",
                   "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        openssl({"x509", "-req", "-in", (dir_ / "server.csr").string(), "-CA", (dir_ / "ca.pem").string(), "-CAkey",
                 (dir_ / "ca.key").string(), "-set_serial", "1", "-days", "2", "-extfile",
                 (dir_ / "server.ext").string(), "-out", (dir_ / "server.pem").string()});
    }

    // Paths and answers go in unescaped, so a path or redirect target must hold no quote or
    // backslash.
    void write_routes() {
        std::string json = "{";
        for (const auto& [path, answer] : routes_) {
            // Longer than the opening brace means that an entry is already there, so a comma comes
            // first.
            if (json.size() > 1) json += ",";
            json += "\"" + path + "\": " + answer;
        }
        write_text(dir_ / "routes.json.part", json + "}");
        // Renaming within one folder replaces the old table in one step, so a reader finds either
        // the old or the new one, never half of it.
        fs::rename(dir_ / "routes.json.part", dir_ / "routes.json");
    }

    TempDir dir_;
    // Request path to its answer as JSON text; setting a path again replaces the answer.
    std::map<std::string, std::string> routes_;
    int bodies_ = 0;
    pid_t pid_ = -1;
    std::string port_;
};

}  // namespace tarrow::testing
