#pragma once
// Random names and the names of temporary files.
#include <cstddef>
#include <string>
#include <string_view>

namespace velan::platform {

// Random lower-case hex digits, two for each of `bytes` random bytes; empty
// when the system gives no random bytes.
std::string randomHex(std::size_t bytes);
// Whether `name` has `digits` lower-case hex digits from `from` to its end.
bool endsInHex(std::string_view name, std::size_t from, std::size_t digits);

// The name of a temporary file made beside `name`: "<name>.<12 hex
// digits>.tmp~"; isTempFileName() says whether a name is one of these (and
// nothing else that ends in ".tmp~").
std::string tempFileName(std::string_view name, std::string_view hex);
bool isTempFileName(std::string_view name);
// The name a temporary file was made beside (tempFileName's `name`); a name
// that is no temporary file's as it is.
std::string_view tempFileTarget(std::string_view name);

}  // namespace velan::platform
