#pragma once

// Temporary folders (TempFolder) and JPEGs made in memory (EncodeJpeg) come
// from the tests' support.
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <string>

// A folder of many files for the page benchmarks, made once per run and
// removed at exit: `files` files of which every tenth is a small JPEG.
std::string BenchFolder(int files);
