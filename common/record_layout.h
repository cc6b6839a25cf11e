#pragma once
// A record of a data file as one table of its fields, in file order, with no gaps: decoding,
// encoding, every field's offset and the record's size all come from that table, so that a
// layout is written once. Each member's type says how it is stored: int16_t and uint16_t as
// two bytes little-endian, uint8_t as one byte, Real48 as its six, PStringField<N> as its
// N + 1 raw bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/little_endian.h"
#include "common/pstring.h"
#include "common/real48.h"

namespace kestrine {

template <typename T>
struct FieldCoding;

template <>
struct FieldCoding<int16_t> {
  static constexpr std::size_t kSize = 2;
  static void Read(const uint8_t* bytes, int16_t& value) { value = ReadInt16(bytes); }
  static void Write(uint8_t* bytes, int16_t value) { WriteInt16(bytes, value); }
};

template <>
struct FieldCoding<uint16_t> {
  static constexpr std::size_t kSize = 2;
  static void Read(const uint8_t* bytes, uint16_t& value) { value = ReadUint16(bytes); }
  static void Write(uint8_t* bytes, uint16_t value) { WriteUint16(bytes, value); }
};

template <>
struct FieldCoding<uint8_t> {
  static constexpr std::size_t kSize = 1;
  static void Read(const uint8_t* bytes, uint8_t& value) { value = bytes[0]; }
  static void Write(uint8_t* bytes, uint8_t value) { bytes[0] = value; }
};

template <>
struct FieldCoding<Real48> {
  static constexpr std::size_t kSize = 6;
  static void Read(const uint8_t* bytes, Real48& value) { value = Real48::FromBytes(bytes); }
  static void Write(uint8_t* bytes, const Real48& value) { value.ToBytes(bytes); }
};

template <std::size_t N>
struct FieldCoding<PStringField<N>> {
  static constexpr std::size_t kSize = N + 1;
  static void Read(const uint8_t* bytes, PStringField<N>& value) { std::copy_n(bytes, kSize, value.raw.begin()); }
  static void Write(uint8_t* bytes, const PStringField<N>& value) { std::copy(value.raw.begin(), value.raw.end(), bytes); }
};

namespace layout_detail {

template <typename Record, typename T>
T MemberTypeOf(T Record::*);
template <typename Record, typename T>
Record RecordTypeOf(T Record::*);

template <auto Member>
using FieldType = decltype(MemberTypeOf(Member));

template <auto A, auto B>
constexpr bool SameMember() {
  if constexpr (std::is_same_v<decltype(A), decltype(B)>) {
    return A == B;
  } else {
    return false;
  }
}

}  // namespace layout_detail

template <auto First, auto... Rest>
struct RecordLayout {
  using Record = decltype(layout_detail::RecordTypeOf(First));

  static constexpr std::size_t kSize = (FieldCoding<layout_detail::FieldType<First>>::kSize + ... +
                                        FieldCoding<layout_detail::FieldType<Rest>>::kSize);

  // Where Member's bytes begin; a member that is not in the table does not compile.
  template <auto Member>
  static constexpr std::size_t OffsetOf() {
    static_assert((layout_detail::SameMember<Member, First>() || ... || layout_detail::SameMember<Member, Rest>()),
                  "the member is not a field of this layout");
    std::size_t offset = 0;
    bool reached = false;
    const auto step = [&](bool isMember, std::size_t size) {
      reached = reached || isMember;
      if (!reached) offset += size;
    };
    step(layout_detail::SameMember<Member, First>(), FieldCoding<layout_detail::FieldType<First>>::kSize);
    (step(layout_detail::SameMember<Member, Rest>(), FieldCoding<layout_detail::FieldType<Rest>>::kSize), ...);
    return offset;
  }

  static void Decode(const uint8_t* bytes, Record& record) {
    std::size_t at = 0;
    ReadField<First>(bytes, record, at);
    (ReadField<Rest>(bytes, record, at), ...);
  }

  static void Encode(const Record& record, uint8_t* bytes) {
    std::size_t at = 0;
    WriteField<First>(record, bytes, at);
    (WriteField<Rest>(record, bytes, at), ...);
  }

 private:
  template <auto Member>
  static void ReadField(const uint8_t* bytes, Record& record, std::size_t& at) {
    using Coding = FieldCoding<layout_detail::FieldType<Member>>;
    Coding::Read(bytes + at, record.*Member);
    at += Coding::kSize;
  }
  template <auto Member>
  static void WriteField(const Record& record, uint8_t* bytes, std::size_t& at) {
    using Coding = FieldCoding<layout_detail::FieldType<Member>>;
    Coding::Write(bytes + at, record.*Member);
    at += Coding::kSize;
  }
};

}  // namespace kestrine
