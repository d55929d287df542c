// Every template of the scalar kind, in one table: the fragment of each kind for each of the
// six operations (5 kinds x 6 operations), then the smaller templates from which some variables
// and the accessor methods are built. A template names the variables it uses as bits of a set;
// `expand` fills it with the tokens that a `Variables` source gives for exactly those
// variables, so that only what a template uses is ever built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "field/scalar/kind.h"
#include "syntax/error.h"
#include "syntax/quote.h"
#include "syntax/token.h"

namespace velto::field::scalar {

// The variables of the scalar templates, one bit each.
enum Var : std::uint32_t {
  kPlace = 1u << 0,             // the tokens naming the field's storage
  kTag = 1u << 1,               // the tag literal, `5u32`
  kModule = 1u << 2,            // the runtime codec module, `sint64`
  kOwned = 1u << 3,             // the default's owned form
  kItemType = 1u << 4,          // the Rust type of one value, `i32`
  kWrapper = 1u << 5,           // the name of the Debug wrapper to define
  kSingle = 1u << 6,            // the wrapper definitions for one value, named `wrapper`
  kInner = 1u << 7,             // the wrapper definitions for one value, named `Inner`
  kCompared = 1u << 8,          // the stored value as a plain field compares it
  kComparedDefault = 1u << 9,   // the default as a plain field compares it
  kReset = 1u << 10,            // the expression that clears a singular field
  kValue = 1u << 11,            // the operand of a comparison by bit pattern
  kEnumPath = 1u << 12,         // the enumeration's path
  kField = 1u << 13,            // the field's name in the struct: `kind`, `r#type`, `0`
  kGet = 1u << 14,              // the getter's name
  kSet = 1u << 15,              // the setter's name
  kPush = 1u << 16,             // the appender's name
  kGetDoc = 1u << 17,           // the getter's documentation, a string literal
  kSetDoc = 1u << 18,           // the setter's documentation
  kPushDoc = 1u << 19,          // the appender's documentation
  kRefType = 1u << 20,          // the Rust type in which a getter returns one value
  kSomeArm = 1u << 21,          // the getter's match arm for a present optional value
  kDefault = 1u << 22,          // the default's plain form
};
inline constexpr std::size_t kVarCount = 23;

// The placeholder name of one variable: `place` for `kPlace`.
const char* var_name(Var var);

// The operations for which a scalar record writes a fragment.
enum class Op : std::uint8_t { Encode, Merge, EncodedLen, Clear, Default, Debug };
inline constexpr std::size_t kOpCount = 6;

// The templates after the fragment table.
enum class Helper : std::uint8_t {
  CompareBits,       // a float compared by its bit pattern
  ClearInPlace,      // a field emptied in place
  AssignOwned,       // a field given its owned default
  EnumWrapper,       // Debug of an enumeration value: its variant's name, else the number
  IdentityWrapper,   // Debug of any other value: the value itself
  EnumAccessors,     // getter and setter of a plain or required enumeration field
  OptionalEnumAccessors,  // the same for an optional enumeration field
  RepeatedEnumAccessors,  // iterating getter and appender of a repeated enumeration field
  OptionalGetter,    // the getter of an optional field of any other type
  SomeCopied,        // its arm for a present numeric value
  SomeBorrowed,      // its arm for a present string or bytes value
};

// One template: its text and the variables it uses.
struct Cell {
  const char* text;
  std::uint32_t vars;
};

// The number of templates, and the template at `index`: the fragment of kind `k` for
// operation `op` is at `k * kOpCount + op`, the helpers follow in their order.
std::size_t cell_count();
const Cell& cell(std::size_t index);
std::size_t fragment_index(Kind::Value kind, Op op);
std::size_t helper_index(Helper helper);

// The template at `index`, lexed once per process.
const syntax::Result<syntax::Template>& parsed_cell(std::size_t index);

// What a template's variables are filled with: the tokens of one variable.
class Variables {
 public:
  virtual syntax::Result<syntax::TokenStream> get(Var var) const = 0;

 protected:
  ~Variables() = default;
};

// The template at `index`, each of its variables filled from `variables`.
syntax::Result<syntax::TokenStream> expand(std::size_t index, const Variables& variables);

}  // namespace velto::field::scalar
