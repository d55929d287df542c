//! Map fields in the text format: a repeated field of entries, each a message holding `key`
//! and `value`. Entries are written in the order of their keys, whatever the container, so
//! that a map prints the same every time.

use alloc::format;
use alloc::vec::Vec;

use super::codec::{separator, Codec};
use super::parser::FieldName;
use super::{ParseError, Parser, Printer};

/// Writes one entry `name { key: K value: V }` for each entry of `map`, ordered by key.
pub fn print<'m, K, V, M, KC, VC>(p: &mut Printer<'_>, name: &str, map: &'m M, key: KC, value: VC)
where
    K: Ord + 'm,
    V: 'm,
    &'m M: IntoIterator<Item = (&'m K, &'m V)>,
    KC: Codec<K>,
    VC: Codec<V>,
{
    let mut entries: Vec<(&K, &V)> = map.into_iter().collect();
    entries.sort_unstable_by(|a, b| a.0.cmp(b.0));
    for (k, v) in entries {
        p.open(name);
        key.print_field(p, "key", k);
        value.print_field(p, "value", v);
        p.close();
    }
}

/// Reads one entry or a list of them, after the field's name, into `map`; an entry without a
/// key or a value takes the type's default, and a later entry with a key replaces the earlier.
pub fn merge<K, V, M, KC, VC>(
    p: &mut Parser<'_>,
    map: &mut M,
    key: KC,
    value: VC,
) -> Result<(), ParseError>
where
    K: Default,
    V: Default,
    // Owned iteration names the key and value types that `Extend` alone leaves open.
    M: Extend<(K, V)> + IntoIterator<Item = (K, V)>,
    KC: Codec<K>,
    VC: Codec<V>,
{
    separator(p, true)?;
    p.list(|p| {
        let close = p.open_message()?;
        let mut entry = (K::default(), V::default());
        while let Some(field) = p.next_field_name(Some(close))? {
            let FieldName::Plain(token) = field else {
                return Err(p.error_before("Map entries have no extensions."));
            };
            match token.text {
                "key" => {
                    separator(p, KC::MESSAGE)?;
                    key.merge_value(p, &mut entry.0)?;
                }
                "value" => {
                    separator(p, VC::MESSAGE)?;
                    value.merge_value(p, &mut entry.1)?;
                }
                other => {
                    return Err(token.error(format!(
                        "Map entry has no field named \"{other}\"; it has \"key\" and \"value\"."
                    )))
                }
            }
            p.end_field()?;
        }
        p.close_message();
        map.extend(core::iter::once(entry));
        Ok(())
    })
}
