// The yardstick for the command-line tool's start: a C++ program that prints one line with
// iostream, built like the tool (optimised, dynamically linked).
#include <iostream>

int main() {
  std::cout << "hello\n";
  return 0;
}
