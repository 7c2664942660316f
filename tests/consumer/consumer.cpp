// The same use from C++: the header's declarations keep their C linkage.
#include <vekimager_utils.h>

#include <array>
#include <cstdint>

int main() {
    constexpr std::array<std::uint8_t, 9> check{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    return getsize("cpp") == 44344 && getCRC16(check.data(), check.size()) == 0xBB3D ? 0 : 1;
}
