#pragma once

#include <string>

// The sales-channel id carried in the setup program's file name: the text after the first '+'
// of the last path component, up to the last '.' of the whole path (setup+10086.exe carries
// "10086"). False when there is none, when it is empty, or when it is longer than 299 bytes.
bool ChannelIdFromPath(const char* programPath, std::string& channelId);

// The encoder's output is at most this many bytes, whatever length it reports.
constexpr int kEncoderBufferSize = 500;

// Bytes of the encoder's output to store: the reported length, kept within the buffer.
int StoredEncoderLength(int reportedLength);
