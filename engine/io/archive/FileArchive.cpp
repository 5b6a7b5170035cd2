/*
 * The reader pulls bytes straight from a stdio stream and tracks its own position, while the
 * writer gathers them in a buffer in front of an atomic file writer. The target changes only in
 * Close, which flushes and then commits; after an error it abandons the temporary file instead.
 */
#include "engine/io/archive/FileArchive.h"

#include <cstring>

namespace {
constexpr size_t WriteBufferSize = 256 * 1024;
}

FArchiveFileReader::FArchiveFileReader(const FString& Path) : FArchive(true) {
  File = std::fopen(Path.c_str(), "rb");
  if (!File) {
    SetError();
    return;
  }
  if (std::fseek(File, 0, SEEK_END) == 0) Size = std::ftell(File);
  if (Size < 0) Size = 0;
  std::rewind(File);
}

FArchiveFileReader::~FArchiveFileReader() { Close(); }

void FArchiveFileReader::Serialize(void* Data, int64 Num) {
  if (Num <= 0) return;
  if (IsError() || !File || Num > Size - Pos || std::fread(Data, 1, size_t(Num), File) != size_t(Num)) {
    SetError();
    std::memset(Data, 0, size_t(Num));
    return;
  }
  Pos += Num;
}

bool FArchiveFileReader::Close() {
  if (File) std::fclose(File);
  File = nullptr;
  return !IsError();
}

FArchiveFileWriter::FArchiveFileWriter(const FString& Path) : FArchive(false) {
  if (!Writer.Open(Path)) SetError();
  Buffer.reserve(WriteBufferSize);
}

FArchiveFileWriter::~FArchiveFileWriter() {
  if (!bClosed) Close();
}

void FArchiveFileWriter::Serialize(void* Data, int64 Num) {
  if (Num <= 0 || IsError()) return;
  const auto* Src = static_cast<const uint8*>(Data);
  // Flushing first keeps the bytes in order. With 200 KiB buffered, a 100 KiB block triggers a
  // flush and is then buffered, while a 300 KiB block goes directly to the file.
  if (Buffer.size() + size_t(Num) > WriteBufferSize) {
    if (!Flush()) return;
    if (size_t(Num) >= WriteBufferSize) {
      if (!Writer.Write(Src, size_t(Num))) SetError();
      else Written += Num;
      return;
    }
  }
  Buffer.insert(Buffer.end(), Src, Src + Num);
  Written += Num;
}

bool FArchiveFileWriter::Flush() {
  if (!Buffer.empty() && !Writer.Write(Buffer.data(), Buffer.size())) SetError();
  Buffer.clear();
  return !IsError();
}

bool FArchiveFileWriter::Close() {
  // A repeated call does no work and reports the first outcome.
  if (bClosed) return !IsError();
  bClosed = true;
  if (!Flush() || !Writer.Commit()) {
    Writer.Abandon();
    SetError();
    return false;
  }
  return true;
}
