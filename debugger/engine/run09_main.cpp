// run09 [--max N] [--regs] [--trace] [--dump FROM-TO] [--stay] FILE.s19, or run09 --help
#include "debugger/engine/engine.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace {

class StdIo : public zun::Run09Io {
public:
  // Each write is flushed at once, so what the program sends shows up on standard output while the
  // run is still going.
  void out(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
  void err(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
  // Polls standard input with a zero timeout, so it never blocks. It returns true with nothing
  // added when no byte is ready, and reads at most 4096 bytes at a time. A read of zero (end of
  // input) or an error returns false, which run09 takes to mean the input has closed.
  bool poll_input(std::string& bytes) override {
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return true;
    char buffer[4096];
    ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) return false;
    bytes.append(buffer, size_t(n));
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = zun::parse_run09_args(args, error);
  // Bad arguments exit with 2, --help with 0, and any run with run09's own code.
  if (!options) {
    std::fputs(error.c_str(), stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(zun::run09_usage(), stdout);
    return 0;
  }
  StdIo io;
  return zun::run09(*options, io);
}
