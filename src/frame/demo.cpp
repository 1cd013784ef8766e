#include "frame/demo.h"

#include <cstdio>

#include "frame/random.h"
#include "frame/scene.h"

uint8_t DemoActive;
int DemoMode;
uint8_t DemoBuffer[DemoLogCapacity];
int DemoLength;
int DemoPosition;
int32_t RandomSeed;
int DemoId;

// Stand-in: picks a record as the real one does but loads no input (and so
// seeds nothing) until recorded plays are built.
void PrepareDemo() {
    if (DemoMode != 1) return;
    const int pick = PickRandomNumber(7);
    DemoId = pick + 1;
}

namespace {

bool WriteInt32(std::FILE* file, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return std::fwrite(bytes, 4, 1, file) == 1;
}

}  // namespace

void WriteRecordedPlay() {
    int length = DemoLength;
    if (length < 0) length = 0;
    if (length > DemoLogCapacity) length = DemoLogCapacity;
    std::FILE* file = std::fopen("data01.dat", "wb");
    if (file == nullptr) return;
    const bool written = WriteInt32(file, RandomSeed) && WriteInt32(file, SkillSlots[0]) &&
                         WriteInt32(file, length) &&
                         (length == 0 || std::fwrite(DemoBuffer, static_cast<size_t>(length), 1, file) == 1);
    std::fclose(file);
    if (!written) std::remove("data01.dat");
}
