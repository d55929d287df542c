//! Compiles the velto core (the C++ sources in `core/src`, with the C interface's header in
//! `core/include`) into a static library linked into this crate, and so into the crates that
//! use it: velto-derive, velto-build and velto-expand. The folders of `core/src` named in
//! `OPTIONAL_FOLDERS` are compiled only with the feature of their name: a user of the derives
//! alone does not compile the generator.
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
//! which costs the build about what -O0 does and makes expansions no slower than -O1. Most of a
//! small C++ file's compile time goes on the standard headers, so the sources are compiled in
//! a few units, each one translation unit that includes several of them, and the units at
//! once, one more of them than cargo allows this build script jobs, so that the cores stay
//! busy while units of unequal cost finish.
//!
//! The script has no build dependencies, since every one of them would be compiled before the
//! core in each user's clean build. It finds the compiler the way C build tools do: the
//! variables `CXX_<target>`, `TARGET_CXX` (or `HOST_CXX`) and `CXX`, then `c++` (`cl.exe` for
//! MSVC targets); a value with arguments (`ccache g++`, `clang++ --target=...`) is the program
//! followed by its first arguments. `CXXFLAGS` is added likewise, `AR` names the archiver,
//! `CXXSTDLIB` the C++ standard library to link.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::thread;

/// How one tier of the core's sources is compiled.
struct Tier {
    /// The options for GCC and Clang, after the language standard.
    options: &'static [&'static str],
    /// The options for MSVC.
    msvc_options: &'static [&'static str],
    /// What one call in a source of the tier costs the compiler, relative to the other tier's,
    /// for dealing the sources into units of similar cost.
    cost_per_call: u64,
}

/// The sources, under `core/src`, that run over every token of every expansion (tokens copied
/// and moved, templates filled, the output printed), and the entries of the C interface, whose
/// guard catches what the standard library throws. They are compiled with `HOT_TIER`, every
/// other source with `COLD_TIER`.
const HOT_SOURCES: &[&str] = &[
    "abi.cc",
    "codegen/generate_entry.cc",
    "syntax/printer.cc",
    "syntax/quote.cc",
    "syntax/token.cc",
    "tools/expand_file_entry.cc",
];

/// Optimised, with exception handling for the C interface's guard.
const HOT_TIER: Tier = Tier {
    options: &["-O1"],
    msvc_options: &["/O1", "/EHsc"],
    cost_per_call: 5,
};

/// Optimised only as far as it costs no compile time, and without exception handling: these
/// sources throw and catch nothing, and an exception of the standard library (exhausted
/// memory) passes through their frames, by their unwind tables, to the guard. MSVC has no
/// cheaper level that keeps the code fast, so it compiles them as the other tier.
const COLD_TIER: Tier = Tier {
    options: &["-Og", "-fno-exceptions", "-funwind-tables"],
    msvc_options: &["/O1", "/EHsc"],
    cost_per_call: 2,
};

/// The most translation units the core is split into: more would read the headers more often
/// than the parallelism repays.
const MAX_UNITS: usize = 6;

/// The folders of `core/src` that belong to a feature of this crate, by the feature's name.
const OPTIONAL_FOLDERS: &[&str] = &["codegen", "tools"];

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
    let units = write_units(&units(&src, &sources, parallel_jobs()), &out_dir);
    let built = compile_all(&toolchain, &units, &[&src, &include])
        .and_then(|objects| toolchain.archive(&objects, &out_dir));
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
    OPTIONAL_FOLDERS
        .iter()
        .filter(|name| env::var_os(format!("CARGO_FEATURE_{}", name.to_uppercase())).is_none())
        .map(|name| src.join(name))
        .collect()
}

/// Every `.cc` file under `src` but those under `left_out`, sorted so that the build is
/// reproducible.
fn core_sources(src: &Path, left_out: &[PathBuf]) -> Vec<PathBuf> {
    let mut sources = Vec::new();
    let mut pending = vec![src.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries =
            fs::read_dir(&dir).unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()));
        for entry in entries {
            let path = entry.expect("directory entry").path();
            if path.is_dir() {
                if !left_out.contains(&path) {
                    pending.push(path);
                }
            } else if path.extension().is_some_and(|ext| ext == "cc") {
                sources.push(path);
            }
        }
    }
    sources.sort();
    sources
}

fn parallel_jobs() -> usize {
    env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse().ok())
        .unwrap_or(1)
}

/// One translation unit to compile: the sources it includes and the tier they belong to.
struct Unit {
    tier: &'static Tier,
    sources: Vec<PathBuf>,
}

/// The sources dealt into units: one more than `jobs` (at least one per tier, about
/// `MAX_UNITS` at most), shared between the tiers by their cost, the hot tier's units first,
/// so that where both tiers instantiate one inline function, the linker, which keeps the
/// first definition it loads, is likely to keep the optimised one.
fn units(src: &Path, sources: &[PathBuf], jobs: usize) -> Vec<Unit> {
    let (hot, cold): (Vec<PathBuf>, Vec<PathBuf>) = sources
        .iter()
        .cloned()
        .partition(|source| is_hot_source(src, source));
    let tiers = [(&HOT_TIER, hot), (&COLD_TIER, cold)];
    let costs: Vec<Vec<u64>> = tiers
        .iter()
        .map(|(tier, sources)| {
            sources
                .iter()
                .map(|s| compile_cost(s) * tier.cost_per_call)
                .collect()
        })
        .collect();
    let total: u64 = costs.iter().flatten().sum::<u64>().max(1);
    let count = (jobs + 1).clamp(tiers.len(), MAX_UNITS);
    tiers
        .into_iter()
        .zip(costs)
        .flat_map(|((tier, sources), costs)| {
            let share = (count as u64 * costs.iter().sum::<u64>() + total / 2) / total;
            deal(sources, &costs, share as usize)
                .into_iter()
                .map(move |sources| Unit { tier, sources })
        })
        .collect()
}

/// Every source named in `HOT_SOURCES` exists, unless its folder is left out: a renamed file
/// would otherwise fall into the cold tier unnoticed.
fn check_hot_sources(src: &Path, left_out: &[PathBuf]) {
    for name in HOT_SOURCES {
        let path = src.join(name);
        let optional = left_out.iter().any(|folder| path.starts_with(folder));
        assert!(
            optional || path.is_file(),
            "velto-core: {} is named in HOT_SOURCES but missing",
            path.display()
        );
    }
}

fn is_hot_source(src: &Path, source: &Path) -> bool {
    source
        .strip_prefix(src)
        .is_ok_and(|relative| HOT_SOURCES.iter().any(|name| relative == Path::new(name)))
}

/// `sources` (with their costs) dealt into at most `count` batches of similar cost, none
/// empty: the costliest file first, each into the batch that is cheapest so far.
fn deal(sources: Vec<PathBuf>, costs: &[u64], count: usize) -> Vec<Vec<PathBuf>> {
    let mut by_cost: Vec<(u64, PathBuf)> = costs.iter().copied().zip(sources).collect();
    by_cost.sort_by(|a, b| b.0.cmp(&a.0).then_with(|| a.1.cmp(&b.1)));
    let mut batches = vec![(0u64, Vec::new()); count.clamp(1, by_cost.len().max(1))];
    for (cost, source) in by_cost {
        let cheapest = batches
            .iter_mut()
            .min_by_key(|(total, _)| *total)
            .expect("at least one batch");
        cheapest.0 += cost;
        cheapest.1.push(source);
    }
    batches
        .into_iter()
        .map(|(_, files)| files)
        .filter(|files| !files.is_empty())
        .collect()
}

/// An estimate of what compiling `source` costs beside the headers its unit shares: the calls
/// in it (a name followed by `(`) outside line comments. The compiler's work goes with the
/// calls it instantiates and inlines far more than with a file's size, of which comments and
/// long names are much; dealt by size, the heaviest of four batches took 18% more instructions
/// than the average, dealt by calls 3%.
fn compile_cost(source: &Path) -> u64 {
    let text = fs::read(source).unwrap_or_default();
    let calls = text.split(|&b| b == b'\n').map(|line| {
        let code = line
            .windows(2)
            .position(|w| w == b"//")
            .map_or(line, |at| &line[..at]);
        code.windows(2)
            .filter(|w| (w[0].is_ascii_alphanumeric() || w[0] == b'_') && w[1] == b'(')
            .count()
    });
    calls.sum::<usize>() as u64
}

/// Writes each unit into `out_dir` as a file that includes its sources; the files, each with
/// its tier.
fn write_units(units: &[Unit], out_dir: &Path) -> Vec<(PathBuf, &'static Tier)> {
    units
        .iter()
        .enumerate()
        .map(|(i, unit)| {
            let mut text = String::from(
                "// One translation unit of the velto core, written by the build script.\n",
            );
            for source in &unit.sources {
                let path = source.display().to_string().replace('\\', "/");
                text.push_str(&format!("#include \"{path}\"\n"));
            }
            let file = out_dir.join(format!("velto_core_{i}.cc"));
            fs::write(&file, text)
                .unwrap_or_else(|e| panic!("cannot write {}: {e}", file.display()));
            (file, unit.tier)
        })
        .collect()
}

/// Compiles every unit at once, each by its own compiler process: the objects, or the first
/// failure.
fn compile_all(
    toolchain: &Toolchain,
    units: &[(PathBuf, &'static Tier)],
    include_dirs: &[&Path],
) -> Result<Vec<PathBuf>, String> {
    thread::scope(|scope| {
        let compiling: Vec<_> = units
            .iter()
            .map(|(unit, tier)| scope.spawn(move || toolchain.compile(unit, tier, include_dirs)))
            .collect();
        compiling
            .into_iter()
            .map(|c| c.join().expect("compiler thread"))
            .collect()
    })
}

/// The C++ compiler, archiver and standard library for the target of this build.
struct Toolchain {
    compiler: Tool,
    flags: Vec<String>,
    archiver: Tool,
    msvc: bool,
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
        let flags = target_var("CXXFLAGS", &target)
            .map(|(_, f)| {
                f.to_string_lossy()
                    .split_whitespace()
                    .map(str::to_string)
                    .collect()
            })
            .unwrap_or_default();
        let archiver = Tool::find(
            "AR",
            &target,
            if msvc { "lib.exe" } else { "ar" },
            "install an archiver, such as Debian's binutils",
        );
        let chosen_stdlib = target_var("CXXSTDLIB", &target);
        let default_stdlib = chosen_stdlib.is_none();
        let stdlib = match chosen_stdlib {
            Some((_, name)) => Some(name.to_string_lossy().into_owned()).filter(|n| !n.is_empty()),
            None if msvc => None,
            None if ["apple", "freebsd", "openbsd"]
                .iter()
                .any(|os| target.contains(os)) =>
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
            stdlib,
            default_stdlib,
        }
    }

    /// Links the C++ standard library. GNU's is linked statically where its archive is at
    /// hand and the user chose no other library: the compiler loads a derive library on every
    /// build of every crate that uses it, and a shared libstdc++, which the compiler itself
    /// does not load, makes each of those loads map it and resolve its symbols, some
    /// milliseconds a crate. Elsewhere the library is linked as a shared one.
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
        let path = PathBuf::from(String::from_utf8(output.stdout).ok()?.trim());
        if !output.status.success() || !path.is_absolute() || !path.is_file() {
            return None;
        }
        path.parent().map(Path::to_path_buf)
    }

    fn compile(&self, unit: &Path, tier: &Tier, include_dirs: &[&Path]) -> Result<PathBuf, String> {
        let object = unit.with_extension(if self.msvc { "obj" } else { "o" });
        let mut command = self.compiler.command();
        if self.msvc {
            command
                .args(["/nologo", "/std:c++17", "/MD"])
                .args(tier.msvc_options)
                .arg("/c");
            let mut out = OsString::from("/Fo");
            out.push(&object);
            command.arg(out);
        } else {
            command
                .arg("-std=c++17")
                .args(tier.options)
                .args(["-fPIC", "-c", "-o"])
                .arg(&object);
        }
        for dir in include_dirs {
            command.arg(if self.msvc { "/I" } else { "-I" }).arg(dir);
        }
        command.args(&self.flags).arg(unit);
        self.compiler.run(&mut command)?;
        Ok(object)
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
        self.archiver.run(command.args(objects))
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

    fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        command
    }

    /// Runs `command`, one of this tool's; if it cannot run or fails, the message that says so
    /// with the advice.
    fn run(&self, command: &mut Command) -> Result<(), String> {
        let failure = match command.status() {
            Ok(status) if status.success() => return Ok(()),
            Ok(status) => format!("failed with {status} while building the velto core"),
            Err(error) => format!("cannot run: {error}"),
        };
        let origin = match &self.origin {
            Some(var) => format!("named by {var}"),
            None => "the default".to_string(),
        };
        Err(format!(
            "velto-core: `{}` ({origin}) {failure}\n{}, or name one in {}\ncommand: {command:?}",
            self.program.to_string_lossy(),
            self.install,
            self.variables
        ))
    }
}

/// A variable's value as a program and its first arguments: `ccache g++` is `ccache` with
/// `g++`. A value that names an existing file is the program alone, spaces and all.
fn split_program(value: OsString) -> (OsString, Vec<String>) {
    if Path::new(&value).is_file() {
        return (value, Vec::new());
    }
    let text = value.to_string_lossy().into_owned();
    let mut words = text.split_whitespace().map(str::to_string);
    match words.next() {
        Some(program) => (program.into(), words.collect()),
        None => (value, Vec::new()),
    }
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
    candidates
        .into_iter()
        .find_map(|var| env::var_os(&var).map(|value| (var, value)))
}
