// The generator: descriptors in, one Rust source file per Protocol Buffers package out, each
// holding the package's messages, enumerations and oneofs as velto-annotated Rust items.
#pragma once

#include <string>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/options.h"

namespace velto::codegen {

struct OutputFile {
  std::string name;  // `google.protobuf.rs`; `_.rs` for the empty package
  std::string content;
};

// The files of every package to which one of the files named `targets` belongs, or of every
// package when `targets` is empty; then the include file, when the options name one. Each
// package file refers to other packages by `super::` paths, which resolve once the include
// file nests the packages as modules. `files` must hold every file that they import.
syntax::Result<std::vector<OutputFile>> generate(const std::vector<FileDesc>& files,
                                                 const std::vector<std::string>& targets,
                                                 const Options& options);

}  // namespace velto::codegen
