// bodyguide: command line and wiring.
#include <cstdio>

int main() {
    std::puts("bodyguide");
    return 0;
}
