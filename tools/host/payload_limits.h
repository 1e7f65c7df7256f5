#pragma once

#include <cstdint>
#include <string>

// How much payload (its bytes as the program stores them) a setup program can carry. The payload
// is part of the program's image, which Windows maps whole when the program starts:
//
// - The 32-bit program (the shipped one) runs in a 2 GiB address space on 32-bit Windows (4 GiB
//   on 64-bit Windows, as it is large-address aware). Its image is mapped in one piece, and its
//   heaps, stacks and the DLLs it loads (the wizard's GDI+ and common controls among them) need
//   room beside it. Under Wine's 32-bit loader, where the program is tested, an image of 960 MiB
//   of payload still started and installed, one of 1 GiB could not be started ("not enough
//   memory"). 768 MiB keeps a margin of about 200 MiB there; on Windows the image then ends
//   below 0x30400000, far under the system DLLs, which Windows places top-down below 0x78000000.
// - Every image stops short of the PE format's 4 GiB (32-bit sizes and offsets in the headers,
//   the sections and the resource directory): the program's code, pictures and reporter and the
//   alignment of every resource need their share below it.
constexpr uint64_t kLargestPayload32 = uint64_t(768) << 20;
constexpr uint64_t kLargestPayload64 = (uint64_t(4) << 30) - (uint64_t(64) << 20);

// Why a payload of this size cannot be carried by a program of imageBits (32 or 64), or "".
std::string PayloadSizeProblem(uint64_t bytes, int imageBits);
