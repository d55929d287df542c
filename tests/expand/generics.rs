//! Generics: the implementation heads take the parameters without their defaults and the
//! type takes them as arguments; the where clause is copied to every head.

#[derive(velto::Message)]
pub struct Holder<'a, T: Clone = u8, const N: usize = 3>
where
    T: Copy,
{}

#[derive(velto::Enumeration)]
pub enum Level<T>
where
    T: Copy,
{
    Low = 1,
}

#[derive(velto::Oneof)]
pub enum Choice<T: Copy>
where
    T: Clone,
{}
