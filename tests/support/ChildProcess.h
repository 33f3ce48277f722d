#pragma once
// A program of ours started beside the test (a simulator, the logger), its standard output and
// error in a file; ended with SIGTERM when the test is done with it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProgramDir.h"

namespace velmara::test {

class ChildProcess {
public:
  // `program` is a program at the top of the build folder, above the test programs.
  ChildProcess(const std::string& program, std::vector<std::string> args, const std::string& outputFile)
      : outputFile_(outputFile) {
    args.insert(args.begin(), (ProgramDir().parent_path() / program).string());
    pid_ = ::fork();
    if (pid_ == 0) {
      std::freopen(outputFile.c_str(), "w", stdout);
      ::dup2(::fileno(stdout), STDERR_FILENO);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Ends the program (SIGTERM, or `signal`) and returns its exit code, -1 when a signal ended it.
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return status_;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

  std::string Output() const { return ReadFile(outputFile_); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  std::string outputFile_;
  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace velmara::test
