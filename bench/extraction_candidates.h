#pragma once

#include "bench/page_prefetch.h"

// Ways of overlapping the extraction's file-system round trips, each to be compared with the
// engine's ExtractAllPayload (the plain sequence) by bench/run.sh.
struct CandidateOptions {
    bool closeOffThread = false;                 // (a) files closed on the system thread pool
    bool prepareAhead = false;                   // (b) the next entry's folders and file made while this one is written
    PrefetchMode prefetch = PrefetchMode::None;  // (c) the next resource's pages brought in ahead of its write
};

// ExtractAllPayload's work (install directory in its job form) with the chosen ways on.
void ExtractWithCandidates(const char* jobFormDir, const CandidateOptions& options);
