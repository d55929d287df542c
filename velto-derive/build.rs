//! Compiles the velto core (the C++ sources in `../src`) into a static library linked into
//! this proc-macro crate.
//!
//! The core is compiled optimised and without debug information whatever the profile: proc
//! macros run in the dev profile by default, and every expansion of every user build runs the
//! core. The translation units are compiled in parallel, one compiler process per unit, as many
//! at a time as cargo allows this build script.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

/// The optimisation level of the core, chosen by measuring build time against expansion speed.
const OPT_LEVEL: &str = "1";

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let root = manifest_dir
        .parent()
        .expect("the derive crate lives inside the workspace")
        .to_path_buf();
    let src = root.join("src");
    let include = root.join("include");
    println!("cargo:rerun-if-changed={}", src.display());
    println!("cargo:rerun-if-changed={}", include.display());

    let sources = core_sources(&src);
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let build = core_build(&src, &include);
    let objects = compile_all(&build, &sources, &out_dir);
    archive(&build, &objects, &out_dir.join("libvelto_core.a"));

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=velto_core");
    if let Some(stdlib) = cpp_stdlib() {
        println!("cargo:rustc-link-lib=dylib={stdlib}");
    }
}

/// Every `.cc` file under `src`, sorted so that the build is reproducible.
fn core_sources(src: &Path) -> Vec<PathBuf> {
    let mut sources = Vec::new();
    let mut pending = vec![src.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries =
            fs::read_dir(&dir).unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()));
        for entry in entries {
            let path = entry.expect("directory entry").path();
            if path.is_dir() {
                pending.push(path);
            } else if path.extension().is_some_and(|ext| ext == "cc") {
                sources.push(path);
            }
        }
    }
    sources.sort();
    sources
}

fn core_build(src: &Path, include: &Path) -> cc::Build {
    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++17")
        .opt_level_str(OPT_LEVEL)
        .debug(false)
        .pic(true)
        .cargo_metadata(false)
        .include(src)
        .include(include);
    build
}

/// Compiles each source to an object in `out_dir`, `NUM_JOBS` compilers at a time.
fn compile_all(build: &cc::Build, sources: &[PathBuf], out_dir: &Path) -> Vec<PathBuf> {
    let compiler = build.get_compiler();
    let objects: Vec<PathBuf> = sources
        .iter()
        .enumerate()
        .map(|(i, source)| {
            out_dir.join(format!(
                "{i:02}-{}.o",
                source.file_stem().unwrap().to_string_lossy()
            ))
        })
        .collect();
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse().ok())
        .unwrap_or(1usize)
        .clamp(1, sources.len().max(1));
    let next = AtomicUsize::new(0);
    thread::scope(|scope| {
        for _ in 0..jobs {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                let Some(source) = sources.get(i) else { break };
                compile_one(&compiler, source, &objects[i]);
            });
        }
    });
    objects
}

fn compile_one(compiler: &cc::Tool, source: &Path, object: &Path) {
    let mut command = compiler.to_command();
    if compiler.is_like_msvc() {
        let mut out = OsString::from("/Fo");
        out.push(object);
        command.arg("/c").arg(source).arg(out);
    } else {
        command.arg("-c").arg(source).arg("-o").arg(object);
    }
    run(&mut command, &format!("compiling {}", source.display()));
}

fn archive(build: &cc::Build, objects: &[PathBuf], library: &Path) {
    let _ = fs::remove_file(library);
    let mut command = build.get_archiver();
    command.arg("crs").arg(library).args(objects);
    run(&mut command, "archiving the velto core");
}

fn run(command: &mut Command, what: &str) {
    let status = command
        .status()
        .unwrap_or_else(|e| panic!("{what}: cannot run {command:?}: {e}"));
    assert!(status.success(), "{what}: {command:?} failed with {status}");
}

/// The C++ standard library to link, as the target platform names it.
fn cpp_stdlib() -> Option<String> {
    if let Ok(stdlib) = env::var("CXXSTDLIB") {
        return (!stdlib.is_empty()).then_some(stdlib);
    }
    let target = env::var("TARGET").unwrap_or_default();
    if target.contains("msvc") {
        None
    } else if target.contains("apple") || target.contains("freebsd") || target.contains("openbsd") {
        Some("c++".to_string())
    } else {
        Some("stdc++".to_string())
    }
}
