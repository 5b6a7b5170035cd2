// PNG writing with a parallel deflate: the rows are cut into stripes of a fixed
// size, each stripe is filtered and deflated on the thread pool (primed with the
// 32 KiB of filtered data before it, so the stream compresses as one), and the
// pieces are joined into one zlib stream whose Adler-32 and chunk CRCs are
// combined from the stripes' own. Stripe sizes do not depend on the thread
// count, so the same pixels always give the same bytes.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/time/ParallelFor.h"
#include "engine/io/image/ImageCodecs.h"

namespace {
constexpr int32 DefaultPngLevel = 3;
constexpr size_t StripeBytes = size_t(512) << 10;  // raw bytes per stripe
constexpr size_t WindowBytes = size_t(32) << 10;   // deflate's history
constexpr size_t MaxChunkData = 0x7FFFFFFFu - 64;

enum class ESampleLayout { BGRA8, RGBA16Native };

struct FRowSource {
  const uint8* Pixels = nullptr;
  size_t RowBytes = 0;  // bytes of one row, source and PNG alike
  ESampleLayout Layout = ESampleLayout::BGRA8;

  // Row Y in PNG order (RGBA, 16-bit samples big-endian).
  void Read(int32 Y, uint8* Out) const {
    const uint8* In = Pixels + size_t(Y) * RowBytes;
    if (Layout == ESampleLayout::BGRA8) {
      for (size_t I = 0; I < RowBytes; I += 4) {
        Out[I] = In[I + 2];
        Out[I + 1] = In[I + 1];
        Out[I + 2] = In[I];
        Out[I + 3] = In[I + 3];
      }
      return;
    }
    for (size_t I = 0; I < RowBytes; I += 2) {
      uint16 Sample;
      std::memcpy(&Sample, In + I, 2);
      Out[I] = uint8(Sample >> 8);
      Out[I + 1] = uint8(Sample & 0xFF);
    }
  }
};

inline uint8 Paeth(int A, int B, int C) {
  const int P = A + B - C;
  const int PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
  return uint8(PA <= PB && PA <= PC ? A : (PB <= PC ? B : C));
}

inline uint64 Cost(const uint8* Row, size_t N) {
  uint64 Sum = 0;
  for (size_t I = 0; I < N; ++I) Sum += Row[I] < 128 ? Row[I] : 256 - Row[I];
  return Sum;
}

// Picks, as libpng does, the filter whose residuals have the smallest sum of
// absolute values. Out gets the filter byte and the filtered row (N + 1 bytes).
class FRowFilter {
 public:
  FRowFilter(size_t N, int32 Bpp) : N(N), Bpp(Bpp), Zero(N, 0), Candidates(5 * N) {}

  void Filter(const uint8* Row, const uint8* Prev, uint8* Out) {
    if (!Prev) Prev = Zero.data();
    uint8* C[5];
    for (int32 F = 0; F < 5; ++F) C[F] = Candidates.data() + size_t(F) * N;
    std::memcpy(C[0], Row, N);
    for (size_t I = 0; I < N; ++I) {
      const int A = I >= size_t(Bpp) ? Row[I - Bpp] : 0;
      const int B = Prev[I];
      const int Cc = I >= size_t(Bpp) ? Prev[I - Bpp] : 0;
      C[1][I] = uint8(Row[I] - A);
      C[2][I] = uint8(Row[I] - B);
      C[3][I] = uint8(Row[I] - ((A + B) >> 1));
      C[4][I] = uint8(Row[I] - Paeth(A, B, Cc));
    }
    int32 Best = 0;
    uint64 BestCost = Cost(C[0], N);
    for (int32 F = 1; F < 5; ++F) {
      const uint64 FilterCost = Cost(C[F], N);
      if (FilterCost < BestCost) {
        BestCost = FilterCost;
        Best = F;
      }
    }
    Out[0] = uint8(Best);
    std::memcpy(Out + 1, C[Best], N);
  }

 private:
  size_t N;
  int32 Bpp;
  std::vector<uint8> Zero;
  std::vector<uint8> Candidates;
};

struct FStripe {
  int32 FirstRow = 0, EndRow = 0;
  std::vector<uint8> Deflated;
  uLong Adler = 0;  // of the stripe's filtered bytes
  uLong FilteredSize = 0;
  uLong Crc = 0;  // of Deflated
  bool bOk = false;
};

void CompressStripe(const FRowSource& Source, int32 Level, bool bLast, FStripe& Stripe) {
  const size_t Line = Source.RowBytes + 1;
  // Rows before the stripe whose filtered bytes prime the window.
  const int32 PrimeRows = int32(std::min<size_t>((WindowBytes + Line - 1) / Line, size_t(Stripe.FirstRow)));
  const int32 From = Stripe.FirstRow - PrimeRows;
  std::vector<uint8> Filtered(size_t(Stripe.EndRow - From) * Line);
  std::vector<uint8> Row(Source.RowBytes), Prev(Source.RowBytes);
  FRowFilter Filter(Source.RowBytes, Source.Layout == ESampleLayout::BGRA8 ? 4 : 8);
  if (From > 0) Source.Read(From - 1, Prev.data());
  for (int32 Y = From; Y < Stripe.EndRow; ++Y) {
    Source.Read(Y, Row.data());
    Filter.Filter(Row.data(), Y > 0 ? Prev.data() : nullptr, Filtered.data() + size_t(Y - From) * Line);
    std::swap(Row, Prev);
  }
  const size_t PrimeBytes = size_t(PrimeRows) * Line;
  const uint8* Data = Filtered.data() + PrimeBytes;
  const size_t Size = Filtered.size() - PrimeBytes;

  z_stream Z{};
  if (deflateInit2(&Z, Level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return;
  if (PrimeBytes > 0) {
    const size_t Dict = std::min(PrimeBytes, WindowBytes);
    deflateSetDictionary(&Z, Filtered.data() + PrimeBytes - Dict, uInt(Dict));
  }
  Stripe.Deflated.resize(deflateBound(&Z, uLong(Size)) + 16);
  Z.next_in = const_cast<Bytef*>(Data);
  Z.avail_in = uInt(Size);
  Z.next_out = Stripe.Deflated.data();
  Z.avail_out = uInt(Stripe.Deflated.size());
  const int32 Result = deflate(&Z, bLast ? Z_FINISH : Z_SYNC_FLUSH);
  const bool bDone = bLast ? Result == Z_STREAM_END : (Result == Z_OK && Z.avail_in == 0 && Z.avail_out > 0);
  Stripe.Deflated.resize(Z.total_out);
  deflateEnd(&Z);
  if (!bDone) return;
  Stripe.Adler = adler32(adler32(0, nullptr, 0), Data, uInt(Size));
  Stripe.FilteredSize = uLong(Size);
  Stripe.Crc = crc32(crc32(0, nullptr, 0), Stripe.Deflated.data(), uInt(Stripe.Deflated.size()));
  Stripe.bOk = true;
}

void PutU32(std::vector<uint8>& Out, uint32 V) {
  const uint8 B[4] = {uint8(V >> 24), uint8(V >> 16), uint8(V >> 8), uint8(V)};
  Out.insert(Out.end(), B, B + 4);
}

void PutChunk(std::vector<uint8>& Out, const char* Type, const uint8* Data, size_t Size) {
  PutU32(Out, uint32(Size));
  const size_t Start = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  if (Size) Out.insert(Out.end(), Data, Data + Size);
  PutU32(Out, uint32(crc32(0, Out.data() + Start, uInt(Out.size() - Start))));
}

// IDAT chunks: the zlib header, the stripes in order, the combined Adler-32; a chunk
// holds whole stripes (the header goes with the first, the trailer with the last).
void PutImageData(std::vector<uint8>& Out, const std::vector<FStripe>& Stripes, int32 Level) {
  const uint8 Header[2] = {0x78, uint8(Level <= 1 ? 0x01 : Level <= 5 ? 0x5E : Level == 6 ? 0x9C : 0xDA)};
  uLong Adler = adler32(0, nullptr, 0);
  for (const FStripe& S : Stripes) Adler = adler32_combine(Adler, S.Adler, z_off_t(S.FilteredSize));
  const uint8 Trailer[4] = {uint8(Adler >> 24), uint8(Adler >> 16), uint8(Adler >> 8), uint8(Adler)};
  size_t First = 0;
  while (First < Stripes.size()) {
    size_t End = First, Size = First == 0 ? sizeof(Header) : 0;
    while (End < Stripes.size() && (End == First || Size + Stripes[End].Deflated.size() + 4 <= MaxChunkData)) {
      Size += Stripes[End++].Deflated.size();
    }
    const bool bLast = End == Stripes.size();
    if (bLast) Size += sizeof(Trailer);
    PutU32(Out, uint32(Size));
    const uint8 Type[4] = {'I', 'D', 'A', 'T'};
    uLong Crc = crc32(0, Type, 4);
    Out.insert(Out.end(), Type, Type + 4);
    if (First == 0) {
      Out.insert(Out.end(), Header, Header + 2);
      Crc = crc32(Crc, Header, 2);
    }
    for (size_t I = First; I < End; ++I) {
      Out.insert(Out.end(), Stripes[I].Deflated.begin(), Stripes[I].Deflated.end());
      Crc = crc32_combine(Crc, Stripes[I].Crc, z_off_t(Stripes[I].Deflated.size()));
    }
    if (bLast) {
      Out.insert(Out.end(), Trailer, Trailer + 4);
      Crc = crc32(Crc, Trailer, 4);
    }
    PutU32(Out, uint32(Crc));
    First = End;
  }
}

bool EncodePngStriped(int32 Width, int32 Height, int32 BitDepth, const FRowSource& Source, int32 Level,
                      std::vector<uint8>& Out) {
  Out.clear();
  if (Width <= 0 || Height <= 0 || !Source.Pixels) return false;
  Level = Level > 0 ? std::min(Level, 9) : DefaultPngLevel;
  const int32 RowsPerStripe = int32(std::max<size_t>(1, StripeBytes / (Source.RowBytes + 1)));
  std::vector<FStripe> Stripes(size_t((Height + RowsPerStripe - 1) / RowsPerStripe));
  for (size_t I = 0; I < Stripes.size(); ++I) {
    Stripes[I].FirstRow = int32(I) * RowsPerStripe;
    Stripes[I].EndRow = std::min(Height, Stripes[I].FirstRow + RowsPerStripe);
  }
  ParallelFor(int32(Stripes.size()), [&](int32 I) {
    CompressStripe(Source, Level, size_t(I) + 1 == Stripes.size(), Stripes[size_t(I)]);
  });
  size_t Total = 8 + 25 + 12 + 12 * (Stripes.size() + 1) + 6;
  for (const FStripe& S : Stripes) {
    if (!S.bOk) return false;
    Total += S.Deflated.size();
  }
  Out.reserve(Total);
  const uint8 Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Out.insert(Out.end(), Signature, Signature + 8);
  std::vector<uint8> Ihdr;
  PutU32(Ihdr, uint32(Width));
  PutU32(Ihdr, uint32(Height));
  const uint8 Rest[5] = {uint8(BitDepth), 6 /* RGBA */, 0, 0, 0};
  Ihdr.insert(Ihdr.end(), Rest, Rest + 5);
  PutChunk(Out, "IHDR", Ihdr.data(), Ihdr.size());
  PutImageData(Out, Stripes, Level);
  PutChunk(Out, "IEND", nullptr, 0);
  return true;
}
}  // namespace

namespace FImageCodecs {
bool EncodePNG(const FImage& Image, std::vector<uint8>& Out, int32 CompressionLevel) {
  if (!Image.IsValid()) return false;
  return EncodePNG(Image.Width, Image.Height, Image.BGRA.data(), Out, CompressionLevel);
}

bool EncodePNG(int32 Width, int32 Height, const uint8* BGRA, std::vector<uint8>& Out, int32 CompressionLevel) {
  const FRowSource Source{BGRA, size_t(std::max(Width, 0)) * 4, ESampleLayout::BGRA8};
  return EncodePngStriped(Width, Height, 8, Source, CompressionLevel, Out);
}

bool EncodePNG16(int32 Width, int32 Height, const uint16* RGBA, std::vector<uint8>& Out) {
  const FRowSource Source{reinterpret_cast<const uint8*>(RGBA), size_t(std::max(Width, 0)) * 8,
                          ESampleLayout::RGBA16Native};
  return EncodePngStriped(Width, Height, 16, Source, 0, Out);
}
}  // namespace FImageCodecs
