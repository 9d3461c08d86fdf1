#pragma once
// A full disk under one file: the writes into the file named `name` (its
// name without the folder) fail with ENOSPC from the `first` one on,
// counted from 1 after this call; other files are written as always. A
// `name` that begins with "/" names a folder (without a trailing "/"): the
// writes into any file in it count, also into files without a name. An
// empty name lets every write through again. The library that gives it
// (velan_write_faults) replaces write(2) of the program it is linked into;
// a program the test starts gets it through LD_PRELOAD and the environment
// variable VELAN_WRITE_FAULT="<name>:<first>".
//
//   velanFailWrites("prot.lst", 2);   // the second line of the protocol fails
//   ...
//   velanFailWrites("", 0);
extern "C" void velanFailWrites(const char* name, int first);
