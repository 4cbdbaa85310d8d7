// A CUPS print server of the test's own: cupsd in the foreground with its configuration,
// socket, spool, state and log in a scratch directory, reached only through its local
// socket; queues on a capture backend that writes each job's document to a file. Stopped
// by its process id when the fixture goes.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "testutil.h"

extern char** environ;

namespace zxtest {

class PrintServer {
public:
    // Queues: "capture" (the default, taking jobs) and "closed" (refusing them).
    PrintServer() : dir_("zxcups") {
        namespace fs = std::filesystem;
        const std::string d = dir_.path();
        // cupsd drops to lp for the backend, which must reach the output directory.
        chmod(d.c_str(), 0755);
        for (const char* sub : {"root", "bin/backend", "spool/tmp", "state", "cache", "log", "out"})
            fs::create_directories(d + "/" + sub);
        chmod((d + "/out").c_str(), 0777);
        for (const char* sub : {"spool", "spool/tmp", "state", "cache"}) {
            const std::string p = d + "/" + sub;
            if (geteuid() == 0 && chown(p.c_str(), 7, 7) != 0) error_ = "cannot give " + p + " to lp";
        }
        fs::create_directory_symlink("/usr/lib/cups/daemon", d + "/bin/daemon");
        writeText(d + "/bin/backend/capture",
                  "#!/bin/sh\n"
                  "# Writes the job's document into the directory of the device URI, whole or not at all,\n"
                  "# and its title beside it.\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                  "umask 022\n"
                  "dir=${DEVICE_URI#capture:}\n"
                  "printf '%s' \"$3\" > \"$dir/title-$1\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/.job-$1\"; else cat > \"$dir/.job-$1\"; fi &&\n"
                  "  mv \"$dir/.job-$1\" \"$dir/job-$1.pdf\"\n");
        chmod((d + "/bin/backend/capture").c_str(), 0755);
        writeText(
            d + "/root/cupsd.conf",
            "Listen " + socket() +
                "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
        const std::string user = geteuid() == 0 ? "User lp\nGroup lp\nSystemGroup root\n" : "";
        writeText(d + "/root/cups-files.conf",
                  user + "ServerRoot " + d + "/root\nServerBin " + d + "/bin\nDataDir /usr/share/cups\n" +
                      "RequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\nStateDir " + d + "/state\n" +
                      "CacheDir " + d + "/cache\nAccessLog " + d + "/log/access_log\nErrorLog " + d +
                      "/log/error_log\nPageLog " + d + "/log/page_log\nPrintcap " + d + "/printcap\n");
        writeText(d + "/root/printers.conf",
                  "<DefaultPrinter capture>\nState Idle\nAccepting Yes\nDeviceURI capture:" + d +
                      "/out\n</Printer>\n"
                      "<Printer closed>\nState Idle\nAccepting No\nDeviceURI capture:" +
                      d + "/out\n</Printer>\n");
        if (error_.empty()) start();
    }
    ~PrintServer() { stop(); }
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Empty when the server runs; else why it does not.
    const std::string& error() const { return error_; }
    std::string socket() const { return dir_.path() + "/cups.sock"; }
    // The document of job n once the backend has written it, waiting up to 30 seconds for
    // it (a job the server never runs is a hang, not a result); empty when none came.
    std::string document(int job) const {
        const std::string path = dir_.path() + "/out/job-" + std::to_string(job) + ".pdf";
        for (int i = 0; i < 300 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::filesystem::exists(path) ? path : "";
    }
    // The title job n arrived with (read once its document is there).
    std::string title(int job) const { return readText(dir_.path() + "/out/title-" + std::to_string(job)); }
    std::string outputDir() const { return dir_.path() + "/out"; }
    std::string log() const { return readText(dir_.path() + "/log/error_log"); }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    void start() {
        const std::string conf = dir_.path() + "/root/cupsd.conf", files = dir_.path() + "/root/cups-files.conf";
        std::string program = "/usr/sbin/cupsd";
        char* argv[] = {program.data(),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()),
                        const_cast<char*>("-s"),
                        const_cast<char*>(files.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = dir_.path() + "/log/stdout";
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int err = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            pid_ = -1;
            error_ = "cannot start cupsd";
            return;
        }
        // Up once its socket takes a connection: 20 seconds at most.
        for (int i = 0; i < 200; ++i) {
            if (accepts()) return;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                error_ = "cupsd ended: " + readText(out) + log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        error_ = "cupsd does not answer on " + socket();
    }
    bool accepts() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = socket();
        if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
        path.copy(addr.sun_path, path.size());
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    TempDir dir_;
    pid_t pid_ = -1;
    std::string error_;
};

}  // namespace zxtest
