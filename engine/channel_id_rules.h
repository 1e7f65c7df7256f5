#pragma once

#include <cstddef>

// Room for the longest channel id and its terminator.
constexpr size_t kChannelIdSize = 300;

// The sales-channel id carried in the setup program's file name: the text after the first '+'
// of the last path component, up to the last '.' of the whole path (setup+10086.exe carries
// "10086"). False, leaving out unchanged, when there is none, when it is empty, when it is
// longer than kChannelIdSize allows, or when it does not fit outSize with its terminator.
bool ChannelIdFromPath(const char* programPath, char* out, size_t outSize);

// The encoder's output is at most this many bytes, whatever length it reports.
constexpr int kEncoderBufferSize = 500;

// Bytes of the encoder's output to store: the reported length, kept within the buffer.
int StoredEncoderLength(int reportedLength);
