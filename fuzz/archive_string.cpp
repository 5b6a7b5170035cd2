// Reads engine archive strings and integers from arbitrary bytes; a string
// that reads back must write and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/archive/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FMemoryReader Reader(Data, int64(Size));
  while (!Reader.IsError() && Reader.Remaining() > 0) {
    FString Name;
    int32 Count = 0;
    Reader << Name << Count;
    std::vector<uint8> Bytes;
    Reader.SerializeBytes(Bytes, Count & 0xFFFF);
    if (Reader.IsError()) break;
    std::vector<uint8> Written;
    FMemoryWriter Writer(Written);
    Writer << Name;
    FMemoryReader Again(Written);
    FString Back;
    Again << Back;
    if (Again.IsError() || Back != Name || Again.Remaining() != 0) std::abort();
  }
  return 0;
}
