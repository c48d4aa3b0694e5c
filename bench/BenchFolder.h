#pragma once

// A folder of many files for the page benchmarks, made once per run in /tmp
// and removed at exit: `files` files of which every tenth is a small JPEG.
#include <string>

std::string BenchFolder(int files);
