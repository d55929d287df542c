//! Peak heap of decoding each dataset with velto, rust-protobuf, buffa and quick-protobuf (both
//! forms): every payload decoded and kept, measured as the peak of live bytes requested from the
//! global allocator, above what was live before. Prints one line per dataset and library:
//! `DATASET LIBRARY BYTES`. quick-protobuf's borrowing form keeps strings, bytes and packed
//! fixed-width runs in the payload itself, which was live before and so is not counted.

use std::alloc::{GlobalAlloc, Layout, System};
use std::sync::atomic::{AtomicUsize, Ordering};

use velto_runtime_bench::{
    load_datasets, load_datasets_in, with_payload_types, with_quick_types, workload_dir, Dataset,
    QuickMessage,
};

/// The system allocator, counting the live bytes and their peak.
struct Counting;

static LIVE: AtomicUsize = AtomicUsize::new(0);
static PEAK: AtomicUsize = AtomicUsize::new(0);

fn grow(bytes: usize) {
    let live = LIVE.fetch_add(bytes, Ordering::Relaxed) + bytes;
    PEAK.fetch_max(live, Ordering::Relaxed);
}

fn shrink(bytes: usize) {
    LIVE.fetch_sub(bytes, Ordering::Relaxed);
}

// SAFETY: every call goes to the system allocator with the caller's layout unchanged; the
// counters only observe the sizes.
unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        grow(layout.size());
        System.alloc(layout)
    }

    unsafe fn alloc_zeroed(&self, layout: Layout) -> *mut u8 {
        grow(layout.size());
        System.alloc_zeroed(layout)
    }

    unsafe fn dealloc(&self, ptr: *mut u8, layout: Layout) {
        shrink(layout.size());
        System.dealloc(ptr, layout)
    }

    unsafe fn realloc(&self, ptr: *mut u8, layout: Layout, new_size: usize) -> *mut u8 {
        shrink(layout.size());
        grow(new_size);
        System.realloc(ptr, layout, new_size)
    }
}

#[global_allocator]
static ALLOCATOR: Counting = Counting;

/// The peak heap above the current live bytes while `decode` runs on every payload, keeping
/// every message, boxed as the C++ peer's are, until all are decoded; `None` when the library
/// refuses a payload (buffa limits the size of what it decodes).
fn peak_of<'d, M, E>(
    dataset: &'d Dataset,
    decode: impl Fn(&'d [u8]) -> Result<M, E>,
) -> Option<usize> {
    let mut messages = Vec::with_capacity(dataset.payloads.len());
    let before = LIVE.load(Ordering::Relaxed);
    PEAK.store(before, Ordering::Relaxed);
    for payload in &dataset.payloads {
        messages.push(Box::new(decode(payload).ok()?));
    }
    let peak = PEAK.load(Ordering::Relaxed) - before;
    drop(messages);
    Some(peak)
}

fn velto<M: velto::Message + Default>(payload: &[u8]) -> Result<M, velto::DecodeError> {
    M::decode(payload)
}

fn rust_protobuf<M: protobuf::Message>(payload: &[u8]) -> protobuf::Result<M> {
    M::parse_from_bytes(payload)
}

fn buffa<M: buffa::Message>(payload: &[u8]) -> Result<M, buffa::DecodeError> {
    M::decode_from_slice(payload)
}

fn quick_protobuf<'a, M: quick_protobuf::MessageRead<'a>>(
    payload: &'a [u8],
) -> quick_protobuf::Result<M> {
    M::from_reader(
        &mut quick_protobuf::BytesReader::from_bytes(payload),
        payload,
    )
}

/// The peaks of quick-protobuf's two forms, or nothing when it cannot express the dataset.
fn quick_protobuf_peaks(dataset: &Dataset) -> Vec<(&'static str, Option<usize>)> {
    let peaks = with_quick_types!(dataset.payload_type, |B, O| vec![
        (
            "quick-protobuf",
            peak_of(dataset, quick_protobuf::<<B as QuickMessage>::Message<'_>>)
        ),
        (
            "quick-protobuf_owned",
            peak_of(dataset, quick_protobuf::<<O as QuickMessage>::Message<'_>>)
        ),
    ]);
    peaks.unwrap_or_else(|reason| {
        eprintln!(
            "{}: quick-protobuf cannot express it ({reason})",
            dataset.name
        );
        Vec::new()
    })
}

fn main() {
    let workloads = load_datasets_in(&workload_dir());
    for dataset in load_datasets().iter().chain(&workloads) {
        let mut peaks = with_payload_types!(dataset.payload_type, |V, R, B| vec![
            ("velto", peak_of(dataset, velto::<V>)),
            ("rust-protobuf", peak_of(dataset, rust_protobuf::<R>)),
            ("buffa", peak_of(dataset, buffa::<B>)),
        ]);
        peaks.extend(quick_protobuf_peaks(dataset));
        for (library, peak) in peaks {
            match peak {
                Some(peak) => println!("{} {library} {peak}", dataset.name),
                None => eprintln!("{}: {library} refuses a payload", dataset.name),
            }
        }
    }
}
