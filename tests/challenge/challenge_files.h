/*
 * Builds challenge records and turns them into file bytes and back, so a test can lay out a
 * challenge file and compare what is left in it afterwards. The file is a plain run of records of
 * kChallengeRecordSize bytes with no header, so encoded records can simply be joined end to end.
 */
#pragma once
// Challenge-file bytes for the challenge tests.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/real48.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge::testing {

// A file that cannot be opened gives an empty string, just like an empty file, so the result does
// not show that the file exists.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

inline std::string EncodedBytes(const ChallengeRecord& record) {
  ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The whole records of a challenge file's bytes.
inline std::vector<ChallengeRecord> DecodeRecords(std::string_view bytes) {
  std::vector<ChallengeRecord> records;
  // A tail shorter than one record is dropped silently.
  for (std::size_t at = 0; at + kChallengeRecordSize <= bytes.size(); at += kChallengeRecordSize) {
    records.push_back(DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return records;
}

// Mind the order: the challengee's number comes before the challenger's, but the challenger's
// points come before the challengee's.
inline ChallengeRecord MakeRecord(int16_t challengee, int16_t challenger, double stake,
                                  uint8_t status, uint8_t challengerPoints = 0,
                                  uint8_t challengeePoints = 0) {
  ChallengeRecord record;
  record.challengee = challengee;
  record.challenger = challenger;
  record.stake = Real48::FromDouble(stake);
  record.challengerPoints = challengerPoints;
  record.challengeePoints = challengeePoints;
  record.status = status;
  return record;
}

inline std::string RecordBytes(int16_t challengee, int16_t challenger, double stake,
                               uint8_t status) {
  return EncodedBytes(MakeRecord(challengee, challenger, stake, status));
}

}  // namespace kestrine::challenge::testing
