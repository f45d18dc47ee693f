// Throughput of the DXF group-code streams: writing and reading a file of
// LINE entities, ASCII and binary, in memory.
#include <benchmark/benchmark.h>

#include "core/DXFStream.h"
#include "core/Stream.h"

namespace {

void WriteLines(TDXFWriter& w, int count) {
  w.WriteSignature();
  w.WriteString(0, "SECTION");
  w.WriteString(2, "ENTITIES");
  for (int i = 0; i < count; ++i) {
    w.WriteString(0, "LINE");
    w.WriteString(5, w.NextHandle());
    w.WriteString(100, "AcDbEntity");
    w.WriteString(8, "Layer 1");
    w.WriteInt(62, i % 256);
    w.WriteString(100, "AcDbLine");
    w.WriteReal(10, i * 0.125);
    w.WriteReal(20, i * -1.5);
    w.WriteReal(30, 0.0);
    w.WriteReal(11, i * 0.25 + 1e-3);
    w.WriteReal(21, 1234.5678);
    w.WriteReal(31, 0.0);
  }
  w.WriteString(0, "ENDSEC");
  w.WriteEOF();
}

template <class Writer>
std::string MakeFile(int count) {
  TMemoryStream s;
  Writer w(&s);
  WriteLines(w, count);
  return s.AsString();
}

template <class Writer>
void BM_Write(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream s;
    Writer w(&s);
    WriteLines(w, count);
    bytes = s.Size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

template <class Writer>
void BM_Read(benchmark::State& state) {
  const std::string file = MakeFile<Writer>(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMemoryStream s(file);
    auto tok = CreateDxfTokenizer(s);
    std::int32_t code = 0;
    std::string value;
    std::size_t pairs = 0;
    while (tok->Next(code, value)) ++pairs;
    benchmark::DoNotOptimize(pairs);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

}  // namespace

BENCHMARK(BM_Write<TDXFAsciiWriter>)->Arg(100000);
BENCHMARK(BM_Write<TDXFBinaryWriter>)->Arg(100000);
BENCHMARK(BM_Read<TDXFAsciiWriter>)->Arg(100000);
BENCHMARK(BM_Read<TDXFBinaryWriter>)->Arg(100000);
