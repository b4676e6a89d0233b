// A memory cgroup below the test process's own, made for one forked child and removed after.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace nbx::testing {

// A memory cgroup with the given limit below this process's own; not made when the system
// gives none (no writable v1 memory controller or v2 hierarchy), with the reason.
class MemoryCgroup {
public:
    explicit MemoryCgroup(size_t limit) {
        std::ifstream cgroups("/proc/self/cgroup");
        std::string line;
        std::string v1;
        std::string v2;
        while (std::getline(cgroups, line)) {
            const size_t a = line.find(':');
            const size_t b = line.find(':', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            const std::string controllers = line.substr(a + 1, b - a - 1);
            if (controllers.find("memory") != std::string::npos) v1 = line.substr(b + 1);
            if (line.compare(0, 3, "0::") == 0) v2 = line.substr(b + 1);
        }
        const std::string name = "/nbx-test-" + std::to_string(getpid());
        if (!v1.empty() &&
            TryMake("/sys/fs/cgroup/memory" + v1 + name, "memory.limit_in_bytes", limit)) {
            return;
        }
        if (!v2.empty() && TryMake("/sys/fs/cgroup" + v2 + name, "memory.max", limit)) return;
        if (reason_.empty()) reason_ = "this process has no memory cgroup to make one under";
    }
    ~MemoryCgroup() {
        if (!folder_.empty()) rmdir(folder_.c_str());
    }
    bool Made() const { return !folder_.empty(); }
    const std::string& Reason() const { return reason_; }
    // Moves the calling process in (a forked child).
    bool Enter() const {
        std::ofstream procs(folder_ + "/cgroup.procs");
        procs << getpid() << "\n";
        procs.flush();
        return procs.good();
    }
    // Runs checks in a forked child moved in, so that the kernel's killing of it is seen;
    // checks returns a bit for each check that failed (2 is taken: the move failed).
    template <class Checks>
    void ExpectInChild(Checks checks) const {
        const pid_t pid = fork();
        if (pid == 0) {
            if (!Enter()) _exit(2);
            _exit(checks());
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);
    }

private:
    bool TryMake(const std::string& folder, const char* limitFile, size_t limit) {
        if (mkdir(folder.c_str(), 0755) != 0) {
            reason_ = "cannot make " + folder + ": " + std::strerror(errno);
            return false;
        }
        std::ofstream out(folder + "/" + limitFile);
        out << limit << "\n";
        out.flush();
        if (!out.good()) {
            reason_ = "cannot limit " + folder;
            rmdir(folder.c_str());
            return false;
        }
        folder_ = folder;
        return true;
    }
    std::string folder_;
    std::string reason_;
};

}  // namespace nbx::testing
