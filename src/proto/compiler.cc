/*
 * Compiles .proto files into a serialized descriptor set, or answers the collected error text.
 * `compile` runs one `Compiler`, which maps each requested path to an import name, loads it depth
 * first together with its imports, links the pool, checks options and writes the set. The stages
 * share `pool_` and refer to files by their index in it; a file joins only after its imports, so
 * imports have the lower indexes. Errors gather in `errors_`, which `run` checks between stages so
 * that a later stage never works on files that failed an earlier one.
 */
#include "proto/compiler.h"

#include <cstdio>
#include <utility>

#include "proto/encoder.h"
#include "proto/feature_support.h"
#include "proto/linker.h"
#include "proto/naming.h"
#include "proto/options.h"
#include "proto/parser.h"
#include "proto/pool.h"
#include "proto/visibility.h"
#include "proto/well_known.h"
#include "proto/wire_out.h"

namespace velto::proto {

namespace compiler {
namespace {

constexpr const char* kDescriptorFile = "google/protobuf/descriptor.proto";

// Imports may chain no deeper than this.
constexpr std::size_t kMaxImportDepth = 1000;

// Answers false when the file cannot be opened or a read fails part way, in which case `contents`
// may hold a part of it.
bool read_from_disk(const std::string& path, std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  contents.clear();
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    contents.append(buffer, got);
  // `fread` answers 0 both at the end and on an error, and only `ferror` tells them apart. On
  // Linux a directory can be opened but not read, so it is turned down here.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// Whether `name` is a relative path of plain segments: no `..`, `.`, empty segments,
// backslashes or leading slash, so that it cannot leave the include folder it is looked up in.
bool is_canonical(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The `<=` gives a trailing slash its own round: for `a/`, the second round starts at 2, finds
  // an empty segment and rejects the name.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string render(const std::string& file, const Diagnostic& diagnostic) {
  if (diagnostic.line < 0) return file + ": " + diagnostic.message;
  return file + ":" + std::to_string(diagnostic.line + 1) + ":" +
         std::to_string(diagnostic.column + 1) + ": " + diagnostic.message;
}

class Compiler {
 public:
  // Keeps a reference to `request`, which must therefore outlive the compiler.
  explicit Compiler(const CompileRequest& request) : request_(request) {
    includes_ = request.include_paths;
    if (includes_.empty()) includes_.push_back(".");
    read_ = request.read != nullptr ? request.read : read_from_disk;
  }

  syntax::Result<std::string> run() {
    std::vector<int> roots;
    for (const std::string& path : request_.files) {
      syntax::Maybe<std::string> name = virtual_name(path, includes_);
      // A name that is no path inside an include folder may be one relative to them, as
      // protoc reads such a name.
      std::string ignored;
      // This read only tests whether the name can be found; `load` reads the text again.
      if (!name && is_canonical(path) && read_source(path, ignored)) name = path;
      if (!name) {
        report_plain(path +
                     ": File does not reside within any path specified using "
                     "--proto_path (or -I).  You must specify a --proto_path which "
                     "encompasses this file.  Note that the proto_path must be an exact "
                     "prefix of the .proto file names -- protoc is too dumb to figure out "
                     "when two paths (e.g. absolute and relative) are equivalent (it's "
                     "harder than you think).");
        continue;
      }
      // `load` has already reported what went wrong, so a negative answer is just left out of
      // `roots`.
      int index = load(*name, 0);
      if (index >= 0) roots.push_back(index);
    }
    if (!errors_.empty()) return failure();
    // Options are interpreted against descriptor.proto; a compilation without any needs none.
    bool has_options = false;
    for (const File& file : pool_.files)
      has_options = has_options || file.has_options;
    // Loaded here only when no file imported it. It is not added to `roots`, so it serves the
    // option checks without being written to the set.
    if (has_options && find_loaded(kDescriptorFile) < 0) load(kDescriptorFile, 0);
    if (!errors_.empty()) return failure();
    link_all();
    if (!errors_.empty()) return failure();
    return write_set(roots);
  }

 private:
  // The index of a file that is still loading its imports, and of one that failed.
  static constexpr int kLoading = -1;
  static constexpr int kFailed = -2;

  struct Loaded {
    std::string name;
    int index;  // in pool_.files, kLoading or kFailed
  };

  syntax::Error failure() const { return syntax::Error(errors_); }

  void report_plain(const std::string& text) {
    errors_ += text;
    errors_ += '\n';
  }

  void report(const std::string& file, const std::vector<Diagnostic>& diagnostics) {
    for (const Diagnostic& diagnostic : diagnostics)
      report_plain(render(file, diagnostic));
  }

  // The index of the file called `name`, kLoading, kFailed, or kFailed too when it was
  // never loaded (`known` says which).
  int find_loaded(const std::string& name, bool* known = nullptr) const {
    for (const Loaded& loaded : loaded_) {
      if (loaded.name == name) {
        if (known != nullptr) *known = true;
        return loaded.index;
      }
    }
    if (known != nullptr) *known = false;
    return kFailed;
  }

  bool in_progress(const std::string& name) const {
    bool known = false;
    return find_loaded(name, &known) == kLoading && known;
  }

  // Tries the include folders in order, and the first hit wins. The built-in files come last, so a
  // copy in an include folder takes precedence. A name that is not canonical is never looked up in
  // the folders.
  bool read_source(const std::string& name, std::string& text) {
    if (is_canonical(name)) {
      for (const std::string& include : includes_) {
        // For `.` the reader gets the bare name, `a.proto` and not `./a.proto`.
        std::string path = include == "." ? name : include + "/" + name;
        if (read_(path, text)) return true;
      }
    }
    if (const std::string_view* built_in = well_known_file(name)) {
      text = std::string(*built_in);
      return true;
    }
    return false;
  }

  std::string search_path() const {
    std::string text;
    for (const std::string& include : includes_) {
      if (!text.empty()) text += ", ";
      text += include;
    }
    return text;
  }

  // Loads the file called `name` after everything it imports; answers its index, or -1.
  int load(const std::string& name, std::size_t depth) {
    bool known = false;
    int found = find_loaded(name, &known);
    // A file that several others import is parsed once. If it failed, its own errors are not
    // repeated, but each importer still reports its import.
    if (known) return found >= 0 ? found : -1;
    // Requested files start at depth 0, so a chain of 1000 imports is accepted and the next one is
    // refused.
    if (depth > kMaxImportDepth) {
      report_plain(name + ": Imports are nested too deeply.");
      return -1;
    }
    std::string text;
    if (!read_source(name, text)) {
      std::string reason = is_canonical(name)
                               ? "File not found (searched: " + search_path() +
                                     ", and the built-in well-known types)."
                               : "File not found: backslashes, consecutive slashes, \".\" or "
                                 "\"..\" are not allowed in an import path.";
      report_plain(name + ": " + reason);
      loaded_.push_back({name, kFailed});
      return -1;
    }
    // Has to be recorded before the imports are loaded, because this mark is how `in_progress`
    // notices an import that leads back here.
    loaded_.push_back({name, kLoading});
    std::vector<Diagnostic> diagnostics;
    File file = parse_file(name, text, diagnostics, request_.source_info);
    // `report_cycle` may need the import positions of a file further up the chain, whose `File` is
    // still a local variable of an outer `load` call. The entry is popped after the loop, which
    // has no early return.
    pending_.push_back({name, file.dependencies, file.dependency_pos});
    bool failed = !diagnostics.empty();
    report(name, diagnostics);
    // Runs even when parsing reported errors, so that problems in the imports show up in the same
    // compilation.
    for (std::size_t i = 0; i < file.dependencies.size(); ++i) {
      const std::string& dependency = file.dependencies[i];
      Pos pos = file.dependency_pos[i];
      if (in_progress(dependency)) {
        report_cycle(dependency);
        report_plain(render(name, {pos.line, pos.column,
                                   "Import \"" + dependency + "\" was not found or had errors."}));
        failed = true;
        continue;
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (file.dependencies[j] == dependency) {
          report_plain(render(
              name, {pos.line, pos.column, "Import \"" + dependency + "\" was listed twice."}));
          failed = true;
        }
      }
      if (load(dependency, depth + 1) < 0) {
        report_plain(render(name, {pos.line, pos.column,
                                   "Import \"" + dependency + "\" was not found or had errors."}));
        failed = true;
      }
    }
    pending_.pop_back();
    if (failed) {
      set_index(name, kFailed);
      return -1;
    }
    // Taken after the loop because loading the imports grows the pool: if `a.proto` imports
    // `b.proto`, then `b.proto` gets 0 and `a.proto` gets 1.
    int index = static_cast<int>(pool_.files.size());
    pool_.files.push_back(std::move(file));
    set_index(name, index);
    return index;
  }

  void set_index(const std::string& name, int index) {
    for (Loaded& loaded : loaded_) {
      if (loaded.name == name) loaded.index = index;
    }
  }

  // Reports the cycle back to `name` at its import of the next file of the cycle, as protoc
  // does.
  void report_cycle(const std::string& name) {
    std::string next;
    bool after = false;
    for (const Loaded& loaded : loaded_) {
      // Entries that are still loading form the current import chain, outermost first; finished
      // and failed files are passed over. For `a.proto -> b.proto -> a.proto` the next file after
      // `a.proto` is `b.proto`, so the error points at that import in `a.proto`.
      if (loaded.index != kLoading) continue;
      if (after) {
        next = loaded.name;
        break;
      }
      after = loaded.name == name;
    }
    Pos pos;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      if (pending_[i].name != name) continue;
      for (std::size_t j = 0; j < pending_[i].dependencies.size(); ++j) {
        if (pending_[i].dependencies[j] == next) pos = pending_[i].positions[j];
      }
    }
    report_plain(render(
        name, {pos.line, pos.column, "File recursively imports itself: " + cycle_through(name)}));
  }

  // `a.proto -> b.proto -> a.proto` for a cycle back to `name`.
  std::string cycle_through(const std::string& name) const {
    std::string text;
    bool started = false;
    for (const Loaded& loaded : loaded_) {
      if (loaded.index != kLoading) continue;
      // Files that lead to the cycle without being part of it are left out: `main.proto -> a.proto
      // -> b.proto -> a.proto` is printed from `a.proto` on.
      if (loaded.name == name) started = true;
      if (started) text += loaded.name + " -> ";
    }
    return text + name;
  }

  // The files whose symbols `file` may use.
  void add_visible(int file, std::vector<int>& out, bool public_only, std::size_t depth) {
    if (depth > kMaxImportDepth) return;
    for (int seen : out) {
      // Keeps each file in the list once. At depth 0 the check is skipped, because `link_all` has
      // already put the file itself there and its imports still have to be walked.
      if (seen == file && depth > 0) return;
    }
    if (depth > 0) out.push_back(file);
    const File& source = pool_.files[static_cast<std::size_t>(file)];
    for (std::size_t i = 0; i < source.dependencies.size(); ++i) {
      bool is_public = false;
      for (std::int32_t index : source.public_dependencies) {
        if (static_cast<std::size_t>(index) == i) is_public = true;
      }
      // A file sees all its direct imports, but beyond those only public ones. If `a` imports `b`,
      // and `b` imports `c` publicly and `d` plainly, then `a` sees `b` and `c`.
      if (public_only && !is_public) continue;
      int dependency = find_loaded(source.dependencies[i]);
      if (dependency >= 0) add_visible(dependency, out, true, depth + 1);
    }
  }

  void link_all() {
    std::size_t count = pool_.files.size();
    pool_.visible.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
      pool_.visible[i].push_back(static_cast<int>(i));
      add_visible(static_cast<int>(i), pool_.visible[i], false, 0);
    }
    std::vector<std::vector<Diagnostic>> diagnostics(count);
    // The symbols of every file are in the pool before the first file is linked.
    for (std::size_t i = 0; i < count; ++i)
      add_symbols(pool_, static_cast<int>(i), diagnostics[i]);
    for (std::size_t i = 0; i < count; ++i)
      link_file(pool_, static_cast<int>(i), diagnostics[i]);
    bool linked = true;
    for (const std::vector<Diagnostic>& file_diagnostics : diagnostics) {
      if (!file_diagnostics.empty()) linked = false;
    }
    // A link error in one file holds back the option checks for all of them. Within the loop, by
    // contrast, an error in one file only ends that file's later checks.
    if (linked) {
      for (std::size_t i = 0; i < count; ++i) {
        interpret_options(pool_, static_cast<int>(i), diagnostics[i]);
        // protoc checks, in a file that has no other error, the options that its edition
        // removed, then the names, then what STRICT visibility refuses, then where features
        // are set.
        if (diagnostics[i].empty()) check_removed_options(pool_.files[i], diagnostics[i]);
        if (diagnostics[i].empty()) check_naming_style(pool_.files[i], diagnostics[i]);
        if (diagnostics[i].empty()) check_strict_visibility(pool_.files[i], diagnostics[i]);
        if (diagnostics[i].empty()) check_feature_support(pool_, pool_.files[i], diagnostics[i]);
      }
    }
    // Reported by pool index, so the errors of an import come before those of the files that
    // import it.
    for (std::size_t i = 0; i < count; ++i)
      report(pool_.files[i].name, diagnostics[i]);
  }

  // Marks `file` and everything it imports as written.
  void mark(int file, std::vector<bool>& written, std::vector<int>& order) {
    if (written[static_cast<std::size_t>(file)]) return;
    written[static_cast<std::size_t>(file)] = true;
    if (request_.include_imports) {
      for (const std::string& dependency :
           pool_.files[static_cast<std::size_t>(file)].dependencies) {
        // Every import has a valid index here, since `run` stops before writing if a load failed.
        mark(find_loaded(dependency), written, order);
      }
    }
    // Added after its imports, so a reader of the set meets each file after those it depends on.
    // The `written` flag keeps a file that is requested twice or imported by several others to one
    // entry.
    order.push_back(file);
  }

  std::string write_set(const std::vector<int>& roots) {
    std::vector<bool> written(pool_.files.size(), false);
    std::vector<int> order;
    for (int root : roots)
      mark(root, written, order);
    std::string set;
    for (int file : order) {
      // Field 1 is the repeated `file` field of `FileDescriptorSet`, so the entries joined
      // together are the whole message.
      put_len(set, 1,
              encode_file(pool_.files[static_cast<std::size_t>(file)], request_.source_info));
    }
    return set;
  }

  const CompileRequest& request_;
  std::vector<std::string> includes_;
  ReadFile read_;
  Pool pool_;
  // One entry per name, in the order the loads began. `report_cycle` and `cycle_through` read the
  // import chain from this order.
  std::vector<Loaded> loaded_;
  // The imports of the files that are loading theirs, for the errors of import cycles.
  struct Pending {
    std::string name;
    std::vector<std::string> dependencies;
    // Runs parallel to `dependencies`: the same index gives the place of that import.
    std::vector<Pos> positions;
  };
  std::vector<Pending> pending_;
  std::string errors_;
};

}  // namespace
}  // namespace compiler

// Compares text only and never touches the disk. The first include folder that fits wins: with
// `protos`, the path `protos/x/a.proto` becomes `x/a.proto`.
syntax::Maybe<std::string> virtual_name(const std::string& path,
                                        const std::vector<std::string>& include_paths) {
  std::vector<std::string> includes = include_paths;
  if (includes.empty()) includes.push_back(".");
  for (const std::string& include : includes) {
    if (include == ".") {
      if (compiler::is_canonical(path)) return path;
      // Accepts one leading `./`, so `./a.proto` and `a.proto` get the same name and are loaded as
      // one file.
      if (path.compare(0, 2, "./") == 0 && compiler::is_canonical(path.substr(2))) {
        return path.substr(2);
      }
      continue;
    }
    std::string prefix = include;
    while (prefix.size() > 1 && prefix.back() == '/')
      prefix.pop_back();
    // Asking for a slash right after the prefix keeps the folder `protos` from matching
    // `protos2/a.proto`. The size test makes sure that something is left after that slash.
    if (path.size() > prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 &&
        path[prefix.size()] == '/') {
      std::string rest = path.substr(prefix.size() + 1);
      if (compiler::is_canonical(rest)) return rest;
    }
  }
  return std::nullopt;
}

syntax::Result<std::string> compile(const CompileRequest& request) {
  return compiler::Compiler(request).run();
}

}  // namespace velto::proto
