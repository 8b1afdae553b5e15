#include "files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quarn::levels {

bool readFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot read";
    return false;
  }
  text = buffer.str();
  return true;
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot create: " + std::strerror(errno);
    return false;
  }
  out << text;
  out.close();
  if (!out) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace quarn::levels
