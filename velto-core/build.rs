//! Compiles the velto core (the C++ sources in `core/src`, with the C interface's header in
//! `core/include`) into a static library linked into this crate, and so into the crates that
//! use it: velto-derive, velto-build and velto-expand. The folders of `core/src` named in
//! `OPTIONAL_FOLDERS` are compiled only with their feature: a user of the derives alone does not
//! compile the generator or its .proto compiler.
//!
//! `core/src` and `core/include` are links to the repository's `src` and `include`, the one copy
//! of the core; `cargo package` copies what they point to, so the published crate carries the
//! core inside its own folder. A checkout in which git wrote the links as plain files falls back
//! to the repository's folders beside this crate.
//!
//! The core is compiled optimised and without debug information whatever the profile: proc
//! macros run in the dev profile by default, and every expansion of every user build runs the
//! core. It is compiled in two tiers (see `HOT_TIER` and `COLD_TIER`): the code that runs over
//! every token of every expansion at -O1, the code that runs once per item or field at -Og,
//! the cheapest level that keeps that code fast (bench/RESULTS.md, "Why the build is shaped as
//! it is", has the figures behind this script's choices). Most of a small C++ file's compile
//! time goes on the standard headers, so the sources are compiled in
//! a few units, each one translation unit that includes several of them, and the units at
//! once, one more of them than cargo allows this build script jobs, so that the cores stay
//! busy while units of unequal cost finish.
//!
//! The script has no build dependencies, since every one of them would be compiled before the
//! core in each user's clean build, and it is written in plain loops over few types: its own
//! compile, unoptimised, comes before the core's in every clean build, and each generic
//! function, iterator adapter and closure it instantiates costs that compile time. It finds the compiler the way C build tools do: the
//! variables `CXX_<target>`, `TARGET_CXX` (or `HOST_CXX`) and `CXX`, then `c++` (`cl.exe` for
//! MSVC targets); a value with arguments (`ccache g++`, `clang++ --target=...`) is the program
//! followed by its first arguments. `CXXFLAGS` is added likewise, `AR` names the archiver,
//! `CXXSTDLIB` the C++ standard library to link.

use std::env;
use std::ffi::{OsStr, OsString};
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command};

/// How one tier of the core's sources is compiled.
struct Tier {
    /// The options for GCC and Clang, after the language standard.
    options: &'static [&'static str],
    /// The options for GCC alone, after `options`: Clang warns of the optimisation options it
    /// does not have.
    gcc_options: &'static [&'static str],
    /// The options for MSVC.
    msvc_options: &'static [&'static str],
    /// What one call in a source of the tier costs the compiler, relative to the other tier's,
    /// for dealing the sources into units of similar cost.
    cost_per_call: u64,
}

/// The sources, under `core/src`, that run over every token of every expansion (tokens copied
/// and moved, templates filled, the output printed), and the entries of the C interface, on the
/// path of every call. They are compiled with `HOT_TIER`, every other source with `COLD_TIER`.
const HOT_SOURCES: &[&str] = &[
    "c_interface/derive_entry.cc",
    "codegen/generate_entry.cc",
    "proto/compile_entry.cc",
    "syntax/printer.cc",
    "syntax/quote.cc",
    "syntax/token.cc",
    "printout/expand_file_entry.cc",
];

/// Optimised. In both tiers only the C interface's entries (`VELTO_API` in `velto.h`) keep
/// default visibility.
const HOT_TIER: Tier = Tier {
    options: &["-O1", "-fvisibility=hidden"],
    gcc_options: &[],
    msvc_options: &["/O1", "/EHsc"],
    cost_per_call: 5,
};

/// Optimised only as far as it costs no compile time. GCC also expands in place each function
/// that has one caller, which its -Og leaves out: the compiler then builds no frame and no
/// exception-handling edges for that function on its own. With those functions expanded, GCC's
/// -Og warns of reads from the value holders' unions that their flags guard, so the tier
/// leaves -Wmaybe-uninitialized to the whole core at -O1 (`velto_one_unit`, compiled with
/// -Werror). Both tiers keep exception handling,
/// though the core throws and catches nothing: exhausted memory is an exception of the standard
/// library that unwinds to the C interface's guard, and only frames compiled with exception
/// handling release what they own on the way and give up a function-local static whose
/// initialisation it interrupted, which would otherwise fail every later expansion. MSVC has no
/// cheaper level that keeps the code fast, so it compiles them as the other tier.
const COLD_TIER: Tier = Tier {
    options: &["-Og", "-fvisibility=hidden"],
    gcc_options: &["-finline-functions-called-once", "-Wno-maybe-uninitialized"],
    msvc_options: &["/O1", "/EHsc"],
    cost_per_call: 2,
};

/// The most translation units the core is split into: more would read the headers more often
/// than the parallelism repays.
const MAX_UNITS: usize = 6;

/// The parts of the derives that belong to a feature of this crate, the outputs beyond the
/// binary format and the checks of the build with diagnostics: the feature's name and the macro
/// that the core's sources test to compile the part.
const OPTIONAL_PARTS: &[(&str, &str)] = &[
    ("json", "VELTO_WITH_JSON"),
    ("text", "VELTO_WITH_TEXT"),
    ("diagnostics", "VELTO_WITH_DIAGNOSTICS"),
];

/// The folders of `core/src` that belong to a feature of this crate, each with the feature's
/// name: the .proto compiler (`proto`) comes with the generator.
const OPTIONAL_FOLDERS: &[(&str, &str)] = &[
    ("codegen", "codegen"),
    ("proto", "codegen"),
    ("printout", "tools"),
];

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let root = core_root(&manifest_dir);
    let src = root.join("src");
    let include = root.join("include");
    println!("cargo:rerun-if-changed={}", src.display());
    println!("cargo:rerun-if-changed={}", include.display());

    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let toolchain = Toolchain::detect();
    let left_out = left_out_folders(&src);
    check_hot_sources(&src, &left_out);
    let sources = core_sources(&src, &left_out);
    let units = units(&src, &sources, parallel_jobs());
    let files = write_units(&units, &out_dir);
    let defines = part_defines();
    let built = match compile_all(&toolchain, &units, &files, &[&src, &include], &defines) {
        Ok(objects) => toolchain.archive(&objects, &out_dir),
        Err(message) => Err(message),
    };
    if let Err(message) = built {
        panic!("{message}");
    }

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=velto_core");
    toolchain.link_stdlib();
}

/// The folder that holds the core's `src` and `include`: `core` in this crate, else the
/// repository around it.
fn core_root(manifest_dir: &Path) -> PathBuf {
    let in_crate = manifest_dir.join("core");
    if in_crate.join("src").is_dir() {
        return in_crate;
    }
    match manifest_dir.parent() {
        Some(repository) if repository.join("src").is_dir() => repository.to_path_buf(),
        _ => panic!(
            "velto-core: the velto core's sources are missing from {}",
            in_crate.join("src").display()
        ),
    }
}

/// The optional folders whose feature is off.
fn left_out_folders(src: &Path) -> Vec<PathBuf> {
    let mut left_out = Vec::new();
    for (folder, feature) in OPTIONAL_FOLDERS {
        if env::var_os(format!("CARGO_FEATURE_{}", feature.to_uppercase())).is_none() {
            left_out.push(src.join(folder));
        }
    }
    left_out
}

/// The macros of the optional parts whose feature is on.
fn part_defines() -> Vec<&'static str> {
    let mut defines = Vec::new();
    for (feature, define) in OPTIONAL_PARTS {
        if env::var_os(format!("CARGO_FEATURE_{}", feature.to_uppercase())).is_some() {
            defines.push(*define);
        }
    }
    defines
}

/// Every `.cc` file under `src` but those under `left_out`, sorted so that the build is
/// reproducible.
fn core_sources(src: &Path, left_out: &[PathBuf]) -> Vec<PathBuf> {
    let mut sources: Vec<PathBuf> = Vec::new();
    let mut pending = vec![src.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries = match fs::read_dir(&dir) {
            Ok(entries) => entries,
            Err(e) => panic!("cannot read {}: {e}", dir.display()),
        };
        for entry in entries {
            let path = entry.expect("directory entry").path();
            if path.is_dir() {
                if !left_out.contains(&path) {
                    pending.push(path);
                }
            } else if path.extension() == Some(OsStr::new("cc")) {
                let at = match sources.binary_search(&path) {
                    Ok(at) | Err(at) => at,
                };
                sources.insert(at, path);
            }
        }
    }
    sources
}

fn parallel_jobs() -> usize {
    match env::var("NUM_JOBS").map(|n| n.parse()) {
        Ok(Ok(jobs)) => jobs,
        _ => 1,
    }
}

/// One translation unit to compile: the sources it includes, what they cost, and the tier
/// they belong to.
struct Unit {
    tier: &'static Tier,
    cost: u64,
    sources: Vec<PathBuf>,
}

/// The sources dealt into units: one more than `jobs` (at least one per tier, about
/// `MAX_UNITS` at most), shared between the tiers by their cost, the hot tier's units first,
/// so that where both tiers instantiate one inline function, the linker, which keeps the
/// first definition it loads, is likely to keep the optimised one.
fn units(src: &Path, sources: &[PathBuf], jobs: usize) -> Vec<Unit> {
    let mut hot = Costed::default();
    let mut cold = Costed::default();
    for source in sources {
        let (costed, tier) = if is_hot_source(src, source) {
            (&mut hot, &HOT_TIER)
        } else {
            (&mut cold, &COLD_TIER)
        };
        costed.push(compile_cost(source) * tier.cost_per_call, source.clone());
    }
    let total = (hot.total + cold.total).max(1);
    let count = (jobs + 1).clamp(2, MAX_UNITS) as u64;
    let mut units = Vec::new();
    let hot_share = (count * hot.total + total / 2) / total;
    let cold_share = (count * cold.total + total / 2) / total;
    hot.deal(&HOT_TIER, hot_share as usize, &mut units);
    cold.deal(&COLD_TIER, cold_share as usize, &mut units);
    units
}

/// Sources with what each costs to compile, in the order they were pushed.
#[derive(Default)]
struct Costed {
    sources: Vec<(u64, PathBuf)>,
    total: u64,
}

impl Costed {
    fn push(&mut self, cost: u64, source: PathBuf) {
        self.total += cost;
        self.sources.push((cost, source));
    }

    /// Deals the sources into at most `count` units of `tier` and similar cost, none empty,
    /// pushed onto `units`: the costliest file first (of equal ones, the first pushed), each
    /// into the unit that is cheapest so far (of equal ones, the first).
    fn deal(mut self, tier: &'static Tier, count: usize, units: &mut Vec<Unit>) {
        let first = units.len();
        let count = count.clamp(1, self.sources.len().max(1));
        for _ in 0..count {
            units.push(Unit {
                tier,
                cost: 0,
                sources: Vec::new(),
            });
        }
        while !self.sources.is_empty() {
            let (cost, source) = self.sources.remove(costliest(&self.sources));
            let mut cheapest = first;
            for i in first..units.len() {
                if units[i].cost < units[cheapest].cost {
                    cheapest = i;
                }
            }
            units[cheapest].cost += cost;
            units[cheapest].sources.push(source);
        }
        let mut i = first;
        while i < units.len() {
            if units[i].sources.is_empty() {
                units.remove(i);
            } else {
                i += 1;
            }
        }
    }
}

/// The index of the first of the costliest sources.
fn costliest(sources: &[(u64, PathBuf)]) -> usize {
    let mut costliest = 0;
    for (i, (cost, _)) in sources.iter().enumerate() {
        if *cost > sources[costliest].0 {
            costliest = i;
        }
    }
    costliest
}

/// Every source named in `HOT_SOURCES` exists, unless its folder is left out: a renamed file
/// would otherwise fall into the cold tier unnoticed.
fn check_hot_sources(src: &Path, left_out: &[PathBuf]) {
    for name in HOT_SOURCES {
        let path = src.join(name);
        let mut optional = false;
        for folder in left_out {
            optional |= path.starts_with(folder);
        }
        assert!(
            optional || path.is_file(),
            "velto-core: {} is named in HOT_SOURCES but missing",
            path.display()
        );
    }
}

fn is_hot_source(src: &Path, source: &Path) -> bool {
    let Ok(relative) = source.strip_prefix(src) else {
        return false;
    };
    for name in HOT_SOURCES {
        if relative == Path::new(name) {
            return true;
        }
    }
    false
}

/// An estimate of what compiling `source` costs beside the headers its unit shares: the calls
/// in it (a name followed by `(`) outside line comments. The compiler's work goes with the
/// calls it instantiates and inlines far more than with a file's size, of which comments and
/// long names are much, so units dealt by calls come out far more even in cost.
fn compile_cost(source: &Path) -> u64 {
    let text = fs::read(source).unwrap_or_default();
    let mut calls = 0;
    let mut in_comment = false;
    let mut previous = b'\n';
    for &byte in &text {
        if byte == b'\n' {
            in_comment = false;
        } else if !in_comment {
            in_comment = previous == b'/' && byte == b'/';
            if byte == b'(' && (previous.is_ascii_alphanumeric() || previous == b'_') {
                calls += 1;
            }
        }
        previous = byte;
    }
    calls
}

/// Writes each unit into `out_dir` as a file that includes its sources; the files, in the
/// units' order.
fn write_units(units: &[Unit], out_dir: &Path) -> Vec<PathBuf> {
    let mut files = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let mut text = String::from(
            "// One translation unit of the velto core, written by the build script.\n",
        );
        for source in &unit.sources {
            let path = source.display().to_string().replace('\\', "/");
            text.push_str(&format!("#include \"{path}\"\n"));
        }
        let file = out_dir.join(format!("velto_core_{i}.cc"));
        if let Err(e) = fs::write(&file, text) {
            panic!("cannot write {}: {e}", file.display());
        }
        files.push(file);
    }
    files
}

/// Compiles every unit, written to `files`, at once, each by its own compiler process: the
/// objects, or the first failure. Every compiler started is waited for, whatever the others
/// do.
fn compile_all(
    toolchain: &Toolchain,
    units: &[Unit],
    files: &[PathBuf],
    include_dirs: &[&Path],
    defines: &[&str],
) -> Result<Vec<PathBuf>, String> {
    let mut failure = None;
    let mut objects = Vec::new();
    let mut running = Vec::new();
    for (unit, file) in units.iter().zip(files) {
        let object = file.with_extension(if toolchain.msvc { "obj" } else { "o" });
        let mut command =
            toolchain.compile_command(file, &object, unit.tier, include_dirs, defines);
        match toolchain.compiler.start(&mut command) {
            Ok(child) => running.push((command, child)),
            Err(message) => {
                failure = Some(message);
                break;
            }
        }
        objects.push(object);
    }
    for (command, child) in running {
        if let Err(message) = toolchain.compiler.finish(child, &command) {
            failure.get_or_insert(message);
        }
    }
    match failure {
        Some(message) => Err(message),
        None => Ok(objects),
    }
}

/// The C++ compiler, archiver and standard library for the target of this build.
struct Toolchain {
    compiler: Tool,
    flags: Vec<String>,
    archiver: Tool,
    msvc: bool,
    /// Whether the compiler is GCC, which takes each tier's `gcc_options`.
    gcc: bool,
    stdlib: Option<String>,
    /// Whether the build chose the C++ standard library itself (no `CXXSTDLIB`).
    default_stdlib: bool,
}

impl Toolchain {
    fn detect() -> Self {
        let target = env::var("TARGET").unwrap_or_default();
        let msvc = target.contains("msvc");
        let compiler = Tool::find(
            "CXX",
            &target,
            if msvc { "cl.exe" } else { "c++" },
            "install a C++17 compiler, such as Debian's g++",
        );
        let gcc = !msvc && compiler.is_gcc();
        let mut flags = Vec::new();
        if let Some((_, value)) = target_var("CXXFLAGS", &target) {
            flags = words(&value.to_string_lossy());
        }
        let archiver = Tool::find(
            "AR",
            &target,
            if msvc { "lib.exe" } else { "ar" },
            "install an archiver, such as Debian's binutils",
        );
        let chosen_stdlib = target_var("CXXSTDLIB", &target);
        let default_stdlib = chosen_stdlib.is_none();
        let stdlib = match chosen_stdlib {
            Some((_, name)) if name.is_empty() => None,
            Some((_, name)) => Some(name.to_string_lossy().into_owned()),
            None if msvc => None,
            None if target.contains("apple")
                || target.contains("freebsd")
                || target.contains("openbsd") =>
            {
                Some("c++".into())
            }
            None => Some("stdc++".into()),
        };
        Toolchain {
            compiler,
            flags,
            archiver,
            msvc,
            gcc,
            stdlib,
            default_stdlib,
        }
    }

    /// Links the C++ standard library. GNU's is linked statically where its archive is at
    /// hand and the user chose no other library: the compiler loads a derive library on every
    /// build of every crate that uses it, and a shared libstdc++, which the compiler itself
    /// does not load, makes each of those loads map it and resolve its symbols. Elsewhere the
    /// library is linked as a shared one.
    fn link_stdlib(&self) {
        let Some(stdlib) = &self.stdlib else { return };
        if stdlib == "stdc++" && self.default_stdlib {
            if let Some(dir) = self.static_stdcxx_dir() {
                println!("cargo:rustc-link-search=native={}", dir.display());
                println!("cargo:rustc-link-lib=static=stdc++");
                return;
            }
        }
        println!("cargo:rustc-link-lib=dylib={stdlib}");
    }

    /// The folder of the compiler's own `libstdc++.a`, which it names by an absolute path when
    /// it has one (some distributions ship the archive in a separate package).
    fn static_stdcxx_dir(&self) -> Option<PathBuf> {
        let output = self
            .compiler
            .command()
            .arg("-print-file-name=libstdc++.a")
            .output()
            .ok()?;
        let text = String::from_utf8(output.stdout).ok()?;
        let path = Path::new(text.trim());
        if !output.status.success() || !path.is_absolute() || !path.is_file() {
            return None;
        }
        Some(path.parent()?.to_path_buf())
    }

    /// The command that compiles `unit` as a source of `tier` into `object`, with the macros
    /// `defines` defined.
    fn compile_command(
        &self,
        unit: &Path,
        object: &Path,
        tier: &Tier,
        include_dirs: &[&Path],
        defines: &[&str],
    ) -> Command {
        let mut command = self.compiler.command();
        if self.msvc {
            command
                .args(["/nologo", "/std:c++17", "/MD"])
                .args(tier.msvc_options)
                .arg("/c");
            let mut out = OsString::from("/Fo");
            out.push(object);
            command.arg(out);
        } else {
            command
                .arg("-std=c++17")
                .args(tier.options)
                .args(if self.gcc { tier.gcc_options } else { &[] })
                .args(["-fPIC", "-c", "-o"])
                .arg(object);
        }
        for dir in include_dirs {
            command.arg(if self.msvc { "/I" } else { "-I" }).arg(dir);
        }
        for define in defines {
            command.arg(format!("{}{define}", if self.msvc { "/D" } else { "-D" }));
        }
        command.args(&self.flags).arg(unit);
        command
    }

    fn archive(&self, objects: &[PathBuf], out_dir: &Path) -> Result<(), String> {
        let library = out_dir.join(if self.msvc {
            "velto_core.lib"
        } else {
            "libvelto_core.a"
        });
        let _ = fs::remove_file(&library);
        let mut command = self.archiver.command();
        if self.msvc {
            let mut out = OsString::from("/OUT:");
            out.push(&library);
            command.arg("/nologo").arg(out);
        } else {
            command.arg("crs").arg(&library);
        }
        command.args(objects);
        let child = self.archiver.start(&mut command)?;
        self.archiver.finish(child, &command)
    }
}

/// A program of the toolchain, with the first arguments its variable gave, and the advice for
/// a user whose build it fails.
struct Tool {
    program: OsString,
    args: Vec<String>,
    /// The variable that named the program, or `None` for the default.
    origin: Option<String>,
    /// The variables that choose the program, as the advice names them: `CXX or HOST_CXX`.
    variables: String,
    install: &'static str,
}

impl Tool {
    /// The program named by the variables for `name` (see `target_var`), else `default`.
    fn find(name: &str, target: &str, default: &str, install: &'static str) -> Self {
        let (program, args, origin) = match target_var(name, target) {
            Some((var, value)) => {
                let (program, args) = split_program(value);
                (program, args, Some(var))
            }
            None => (default.into(), Vec::new(), None),
        };
        Tool {
            program,
            args,
            origin,
            variables: format!("{name} or {}_{name}", host_or_target(target)),
            install,
        }
    }

    /// Whether the program is GCC: its version text, unlike Clang's and the others', carries
    /// the Free Software Foundation's copyright. A program that does not answer is taken for
    /// another compiler, whose own failure the compile then reports.
    fn is_gcc(&self) -> bool {
        match self.command().arg("--version").output() {
            Ok(output) => {
                let text = String::from_utf8_lossy(&output.stdout);
                output.status.success() && text.contains("Free Software Foundation")
            }
            Err(_) => false,
        }
    }

    fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        command
    }

    /// Starts `command`, one of this tool's; if it cannot run, the message that says so.
    fn start(&self, command: &mut Command) -> Result<Child, String> {
        match command.spawn() {
            Ok(child) => Ok(child),
            Err(error) => Err(self.failure(command, &format!("cannot run: {error}"))),
        }
    }

    /// Waits for `child`, started from `command`; if it fails, the message that says so.
    fn finish(&self, mut child: Child, command: &Command) -> Result<(), String> {
        let failure = match child.wait() {
            Ok(status) if status.success() => return Ok(()),
            Ok(status) => format!("failed with {status} while building the velto core"),
            Err(error) => format!("cannot run: {error}"),
        };
        Err(self.failure(command, &failure))
    }

    /// The message for a `failure` of `command`, with the advice.
    fn failure(&self, command: &Command, failure: &str) -> String {
        let origin = match &self.origin {
            Some(var) => format!("named by {var}"),
            None => "the default".to_string(),
        };
        format!(
            "velto-core: `{}` ({origin}) {failure}\n{}, or name one in {}\ncommand: {command:?}",
            self.program.to_string_lossy(),
            self.install,
            self.variables
        )
    }
}

/// A variable's value as a program and its first arguments: `ccache g++` is `ccache` with
/// `g++`. A value that names an existing file is the program alone, spaces and all.
fn split_program(value: OsString) -> (OsString, Vec<String>) {
    if Path::new(&value).is_file() {
        return (value, Vec::new());
    }
    let mut args = words(&value.to_string_lossy());
    if args.is_empty() {
        return (value, args);
    }
    let program = args.remove(0);
    (program.into(), args)
}

/// The words of `text`, split at white space.
fn words(text: &str) -> Vec<String> {
    let mut words = Vec::new();
    for word in text.split_whitespace() {
        words.push(word.to_string());
    }
    words
}

/// `HOST` when the build is for the machine it runs on, else `TARGET`.
fn host_or_target(target: &str) -> &'static str {
    if env::var("HOST").unwrap_or_default() == target {
        "HOST"
    } else {
        "TARGET"
    }
}

/// The first of `NAME_<target>`, `NAME_<target with underscores>`, `TARGET_NAME` or
/// `HOST_NAME` (as the build is for the host or not), and `NAME` that is set, with its value.
fn target_var(name: &str, target: &str) -> Option<(String, OsString)> {
    let candidates = [
        format!("{name}_{target}"),
        format!("{name}_{}", target.replace('-', "_")),
        format!("{}_{name}", host_or_target(target)),
        name.to_string(),
    ];
    for var in &candidates {
        println!("cargo:rerun-if-env-changed={var}");
    }
    for var in candidates {
        if let Some(value) = env::var_os(&var) {
            return Some((var, value));
        }
    }
    None
}
