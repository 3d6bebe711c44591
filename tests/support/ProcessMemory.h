#pragma once

// A figure from /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" the peak), or -1 when it
// cannot be read. The benchmarks print memory with it.
long ProcessStatusKb(const char* key);
