//! The peers read the payloads as the table of results assumes: velto keeps every field (its
//! re-encoding of a proto2 payload is as long as the payload, and decodes to the same message),
//! rust-protobuf keeps every field of google_message1 and drops the groups of google_message2,
//! which it does not model. Proto3 re-encodings lose the zero-valued fields that the payload
//! writes, in every peer alike. quick-protobuf, in both its forms, writes no proto2 field set to
//! its declared default, a few bytes short of the payload, and cannot express google_message2.

use velto_runtime_bench::{load_datasets, with_quick_types, PayloadType, QuickMessage};
use velto_runtime_bench::{rust_protobuf as rp, velto_structs as vs};

fn velto_round_trip<M: velto::Message + Default + PartialEq>(payload: &[u8]) -> usize {
    let message = M::decode(payload).expect("velto decodes the payload");
    let encoded = message.encode_to_vec();
    assert_eq!(encoded.len(), message.encoded_len());
    assert!(M::decode(&encoded[..]).expect("velto decodes its encoding") == message);
    encoded.len()
}

fn rust_protobuf_round_trip<M: protobuf::Message>(payload: &[u8]) -> usize {
    let message = M::parse_from_bytes(payload).expect("rust-protobuf decodes the payload");
    message
        .write_to_bytes()
        .expect("rust-protobuf encodes")
        .len()
}

/// The lengths of quick-protobuf's re-encodings of `payload`, borrowing and owned; `None` when
/// it cannot express the payload's type.
fn quick_protobuf_round_trips(payload_type: PayloadType, payload: &[u8]) -> Option<[usize; 2]> {
    fn round_trip<M: QuickMessage>(payload: &[u8]) -> usize {
        let mut reader = quick_protobuf::BytesReader::from_bytes(payload);
        let message: M::Message<'_> =
            quick_protobuf::MessageRead::from_reader(&mut reader, payload)
                .expect("quick-protobuf decodes the payload");
        let mut encoded = Vec::new();
        quick_protobuf::MessageWrite::write_message(
            &message,
            &mut quick_protobuf::Writer::new(&mut encoded),
        )
        .expect("quick-protobuf encodes");
        assert_eq!(
            encoded.len(),
            quick_protobuf::MessageWrite::get_size(&message)
        );
        encoded.len()
    }
    with_quick_types!(payload_type, |B, O| [
        round_trip::<B>(payload),
        round_trip::<O>(payload)
    ])
    .ok()
}

#[test]
fn quick_protobuf_keeps_all_but_the_fields_at_their_default() {
    for dataset in &load_datasets() {
        for payload in &dataset.payloads {
            let name = &dataset.name;
            let quick = quick_protobuf_round_trips(dataset.payload_type, payload);
            match dataset.payload_type {
                PayloadType::Message1Proto2 => {
                    let [borrowed, owned] = quick.expect("quick-protobuf expresses it");
                    assert_eq!(borrowed, owned, "{name}");
                    assert!(borrowed < payload.len(), "{name}: fields at their default");
                    assert!(
                        borrowed * 50 >= payload.len() * 49,
                        "{name}: only a few bytes"
                    );
                }
                PayloadType::Message1Proto3 => {
                    let velto = velto_round_trip::<vs::benchmarks::proto3::GoogleMessage1>(payload);
                    assert_eq!(quick, Some([velto, velto]), "{name}");
                }
                PayloadType::Message2 => assert_eq!(quick, None, "{name}: proto2 groups"),
                other => panic!("{name}: {other:?} is not a standard dataset's type"),
            }
        }
    }
}

#[test]
fn the_peers_re_encode_every_payload_to_the_expected_length() {
    let datasets = load_datasets();
    assert_eq!(datasets.len(), 3, "three dataset files");
    for dataset in &datasets {
        for payload in &dataset.payloads {
            let name = &dataset.name;
            match dataset.payload_type {
                PayloadType::Message1Proto2 => {
                    let velto = velto_round_trip::<vs::benchmarks::proto2::GoogleMessage1>(payload);
                    let peer = rust_protobuf_round_trip::<
                        rp::benchmark_message1_proto2::GoogleMessage1,
                    >(payload);
                    assert_eq!((velto, peer), (payload.len(), payload.len()), "{name}");
                }
                PayloadType::Message1Proto3 => {
                    let velto = velto_round_trip::<vs::benchmarks::proto3::GoogleMessage1>(payload);
                    let peer = rust_protobuf_round_trip::<
                        rp::benchmark_message1_proto3::GoogleMessage1,
                    >(payload);
                    assert_eq!(velto, peer, "{name}");
                    assert!(
                        velto < payload.len(),
                        "{name}: the payload writes zero values"
                    );
                }
                PayloadType::Message2 => {
                    let velto = velto_round_trip::<vs::benchmarks::proto2::GoogleMessage2>(payload);
                    let peer =
                        rust_protobuf_round_trip::<rp::benchmark_message2::GoogleMessage2>(payload);
                    assert_eq!(velto, payload.len(), "{name}");
                    assert!(
                        peer < payload.len() / 10,
                        "{name}: rust-protobuf drops the groups"
                    );
                }
                other => panic!("{name}: {other:?} is not a standard dataset's type"),
            }
        }
    }
}
