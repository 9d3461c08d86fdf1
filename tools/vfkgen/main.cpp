// vfkgen: command-line front of the synthetic exchange-file generator.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "vfkgen.h"

// Turns the command line, without the program name, into Options. A parse failure prints the
// parser's message and the usage text and exits with 2. An exception thrown while generating
// prints its message and exits with 1. Success prints tab-separated report lines on standard
// output and exits with 0.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velan::vfkgen::Options options;
  std::string error;
  if (!velan::vfkgen::parseOptions(args, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr,
                 "vfkgen --out SOUBOR [--territories N] [--parcels P] [--seed S] [--version 1|2]\n"
                 "       [--encoding iso-8859-2|cp1250|utf-8] [--format 3.2|6.0] [--anonymised] [--real-mix]\n"
                 "       [--awkward-last] [--bare-last] [--long-owner] [--only K]\n"
                 "       [--damage duplicate-<blok>|repeat-header-<blok>|unknown-header-<blok>|lowercase-header-<blok>|\n"
                 "                 trailing-space-header-<blok>|leading-space-header-<blok>|stray-quote|long-par-id|negative-par-id|\n"
                 "                 empty-par-id|empty-objriz-id|nul-in-field|empty-territory]...\n"
                 "       [--truth SOUBOR]\n");
    return 2;
  }
  try {
    // Reports one "change" line per recorded change, then one "block" line per block name with its
    // row count, then the output file's name and its size in bytes.
    velan::vfkgen::Result r = velan::vfkgen::generate(options);
    for (const auto& c : r.changes) std::printf("change\t%s\n", c.c_str());
    for (const auto& [name, count] : r.blockCounts) std::printf("block\t%s\t%llu\n", name.c_str(), static_cast<unsigned long long>(count));
    std::printf("file\t%s\t%llu\n", options.out.c_str(), static_cast<unsigned long long>(r.bytes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
