#pragma once

#include <cstdint>
#include <string>

// How much payload (its bytes as the program stores them) a setup program can carry. The payload
// is part of the program's image, which Windows maps whole when the program starts:
//
// - The 32-bit program (the shipped one) runs in a 2 GiB address space on 32-bit Windows (4 GiB
//   on 64-bit Windows, as it is large-address aware). Its image is mapped in one piece from
//   0x400000 up, below the system DLLs that Windows places top-down under 0x78000000, and its
//   heaps, stacks and the DLLs it loads need room beside it. 1 GiB of payload keeps the image
//   under 0x44000000 and leaves over half a gigabyte free between it and the system DLLs, many
//   times what the installer needs besides its image.
// - Every image stops short of the PE format's 4 GiB (32-bit sizes and offsets in the headers,
//   the sections and the resource directory): the program's code, pictures and reporter and the
//   alignment of every resource need their share below it.
constexpr uint64_t kLargestPayload32 = uint64_t(1) << 30;
constexpr uint64_t kLargestPayload64 = (uint64_t(4) << 30) - (uint64_t(64) << 20);

// Why a payload of this size cannot be carried by a program of imageBits (32 or 64), or "".
std::string PayloadSizeProblem(uint64_t bytes, int imageBits);
