//! Both peers read the payloads as the table of results assumes: velto keeps every field (its
//! re-encoding of a proto2 payload is as long as the payload, and decodes to the same message),
//! rust-protobuf keeps every field of google_message1 and drops the groups of google_message2,
//! which it does not model. Proto3 re-encodings lose the zero-valued fields that the payload
//! writes, in both peers alike.

use velto_runtime_bench::{load_datasets, PayloadType};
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
