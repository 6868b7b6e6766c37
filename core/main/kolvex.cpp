// The game program. It reads no command line: everything it needs is built in or in its settings.
#include <cstdio>

int main() {
    std::puts("kolvex: the program entry is not wired up yet");
    return 0;
}
