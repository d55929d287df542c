// The descriptor and plugin readers: what they take from well-formed bytes, and a clear error,
// never a crash or a deep recursion, on malformed ones.
#include <gtest/gtest.h>

#include <string>

#include "codegen/descriptor.h"
#include "codegen/plugin.h"
#include "codegen/wire.h"
#include "proto_bytes.h"
#include "test_util.h"

namespace {

using velto::codegen::FileDesc;
using velto::codegen::read_descriptor_set;
using velto::codegen::WireReader;
using velto::test::error_of;
using velto::test::Proto;

// Builds the input from the inside out, since a nested message must be complete before its bytes
// can be embedded. Most members get a value that differs from the default, so a member that was
// not read shows up below.
TEST(CodegenReader, ReadsTheDescriptorMembersThatTheGeneratorUses) {
  Proto options;
  options.number(2, 0).number(3, 1);  // packed = false, deprecated
  Proto field;
  // Field 99 is one the reader does not know; it must be passed over without disturbing its
  // neighbours.
  field.text(1, "id").number(3, 7).number(4, 1).number(5, 5).text(7, "-1").number(9, 0);
  field.message(8, options).number(17, 1).text(99, "skipped");
  Proto value;
  // A negative number is sign-extended to 64 bits before encoding, which makes a ten-byte varint.
  // The reader has to bring it back to -1.
  value.text(1, "NEGATIVE").number(2, static_cast<std::uint64_t>(-1));
  Proto enumeration;
  enumeration.text(1, "E").message(2, value);
  Proto entry_options;
  // Marks the nested message as a map entry, checked through `map_entry` below.
  entry_options.number(7, 1);
  Proto entry;
  entry.text(1, "Entry").message(7, entry_options);
  Proto message;
  message.text(1, "M").message(2, field).message(3, entry).message(4, enumeration);
  message.message(8, Proto().text(1, "choice")).message(6, Proto().text(1, "ext"));
  Proto location;  // the path 4, 0, 2, 0 (field `id`) packed; 4, 0 unpacked
  // The path holds zero bytes, so its length is given; otherwise the string would end after the
  // first byte.
  location.text(1, std::string("\x04\x00\x02\x00", 4)).text(3, " Leading.\n").text(4, " Trailing.");
  Proto unpacked;
  // Writes the path 4, 0 as two separate varints, so the reader must take both encodings of a
  // repeated number.
  unpacked.number(1, 4).number(1, 0).text(3, " The message.");
  Proto file;
  file.text(1, "a.proto").text(2, "pkg").text(12, "proto3").message(4, message);
  file.message(5, Proto().text(1, "Top").message(2, Proto().text(1, "A")));
  file.message(6, Proto().text(1, "Service")).message(7, Proto().text(1, "top_ext"));
  file.message(9, Proto().message(1, location).message(1, unpacked));

  auto files = read_descriptor_set(Proto().message(1, file).bytes());
  // The assertions on success and on sizes stop the test before an index below could go out of
  // range.
  ASSERT_TRUE(files.ok()) << error_of(files);
  ASSERT_EQ(files.value().size(), 1u);
  const FileDesc& f = files.value()[0];
  EXPECT_EQ(f.name, "a.proto");
  EXPECT_EQ(f.package, "pkg");
  EXPECT_EQ(f.syntax, "proto3");
  EXPECT_EQ(f.services, std::vector<std::string>{"Service"});
  EXPECT_EQ(f.extensions, std::vector<std::string>{"top_ext"});
  ASSERT_EQ(f.messages.size(), 1u);
  const auto& m = f.messages[0];
  // The path 4, 0 means member 4 of the file, `message_type`, at index 0, so this comment belongs
  // to `M`.
  EXPECT_EQ(m.comment, " The message.");
  EXPECT_EQ(m.extensions, std::vector<std::string>{"ext"});
  ASSERT_EQ(m.oneofs.size(), 1u);
  EXPECT_EQ(m.oneofs[0].name, "choice");
  ASSERT_EQ(m.nested.size(), 1u);
  EXPECT_TRUE(m.nested[0].map_entry);
  ASSERT_EQ(m.enums.size(), 1u);
  EXPECT_EQ(m.enums[0].values[0].number, -1);
  ASSERT_EQ(m.fields.size(), 1u);
  const auto& id = m.fields[0];
  EXPECT_EQ(id.name, "id");
  EXPECT_EQ(id.number, 7);
  EXPECT_EQ(id.label, 1);
  EXPECT_EQ(id.type, 5);
  EXPECT_EQ(id.default_value, velto::syntax::Maybe<std::string>("-1"));
  // Index 0 and `packed = false` were written explicitly and must not be confused with members
  // that are absent, hence the comparison with a filled `Maybe`.
  EXPECT_EQ(id.oneof_index, velto::syntax::Maybe<std::int32_t>(0));
  EXPECT_EQ(id.packed, velto::syntax::Maybe<bool>(false));
  EXPECT_TRUE(id.deprecated);
  EXPECT_TRUE(id.proto3_optional);
  // The leading comment keeps its own line break and one more joins it to the trailing comment,
  // which leaves an empty line between them.
  EXPECT_EQ(id.comment, " Leading.\n\n Trailing.");
  EXPECT_EQ(f.enums[0].name, "Top");
}

// Bytes of a FileDescriptorSet whose one file holds messages nested `depth` deep.
std::string nested_messages(int depth) {
  // The innermost message counts as the first level, so the loop starts at 1: a depth of 3 wraps
  // it twice.
  Proto inner;
  inner.text(1, "M");
  for (int i = 1; i < depth; ++i)
    inner = Proto().text(1, "M").message(3, inner);
  return Proto().message(1, Proto().message(4, inner)).bytes();
}

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string raw(const char (&text)[N]) {
  // `N` includes the NUL that ends the literal, so one is subtracted: `raw("\x0e")` is a single
  // byte.
  return std::string(text, N - 1);
}

TEST(CodegenReader, MalformedBytesAreAClearError) {
  struct Case {
    std::string bytes;
    std::string error;
  };
  // A key byte is the field number times 8 plus the wire type: 0x0a is field 1 of type 2, 0x13
  // opens group 2 and 0x1c closes group 3. In the case ending in 0x18, 0x22 enters `message_type`,
  // 0x12 enters `field`, and 0x18 announces `number` with no value after it. The literal before
  // "ab" is split because `a` and `b` would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {raw("\x0a"), "file[0]: truncated varint"},
      {raw("\x0a\x05"
           "ab"),
       "file[0]: length past the end of the input"},
      {raw("\x0a\x85\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01"),
       "file[0]: varint longer than 10 bytes"},
      {raw("\x02\x00"), "invalid field number 0"},
      {raw("\x0e"), "invalid wire type 6"},
      {raw("\x0f"), "invalid wire type 7"},
      {raw("\x0a\x02\x08\x01"), "file[0]: name: wire type 0 where 2 belongs"},
      {raw("\x0a\x05\x22\x03\x12\x01\x18"),
       "file[0]: message_type[0]: field[0]: number: truncated varint"},
      {raw("\x0a\x00\x0a"), "file[1]: truncated varint"},
      {raw("\x13"), "group 2 without its end"},
      {raw("\x13\x1c"), "end of group 3 inside group 2"},
      {raw("\x14"), "end of group 2 without its start"},
      {raw("\x11\x00\x00"), "truncated fixed-size value"},
      {raw("\x15\x00"), "truncated fixed-size value"},
      {raw("\x0a\x04\x4a\x02\x0a\x05"),
       "file[0]: source_code_info: length past the end of the input"},
      {raw("\x0a\x06\x4a\x04\x0a\x02\x08\xff"), "file[0]: source_code_info: truncated varint"},
      {nested_messages(101), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 16)));
    auto files = read_descriptor_set(c.bytes);
    ASSERT_FALSE(files.ok());
    // An empty expected text means that the input must fail but its message is not compared here;
    // the nesting case is checked after the loop.
    if (!c.error.empty()) {
      EXPECT_EQ(files.error().message(), c.error);
    }
  }
  // Depths 100 and 101 pin the limit from both sides, so a shift by one level fails here.
  EXPECT_NE(error_of(read_descriptor_set(nested_messages(101))).find("nested deeper than 100"),
            std::string::npos);
  EXPECT_TRUE(read_descriptor_set(nested_messages(100)).ok());
}

// A reader that called itself for each open group would run out of stack at a million levels.
TEST(CodegenReader, GroupsOfAnyDepthAreSkippedWithoutRecursion) {
  const int depth = 1000000;
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += '\x1b';   // start of group 3
    close += '\x1c';  // its end
  }
  EXPECT_TRUE(read_descriptor_set(open + close).ok());
  // With no end marks at all, the error must still name the group and not merely report the end of
  // the input.
  EXPECT_EQ(error_of(read_descriptor_set(open)), "group 3 without its end");
}

// Cuts the bytes at each length short of the full one. A cut at 0 or exactly between the two files
// is still well-formed, so success is allowed, but never with both files.
TEST(CodegenReader, EveryTruncationOfAValidSetIsAnErrorOrAShorterSet) {
  Proto file;
  file.text(1, "a.proto").message(4, Proto().text(1, "M").message(2, Proto().text(1, "f")));
  std::string bytes = Proto().message(1, file).message(1, file).bytes();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    auto files = read_descriptor_set(bytes.substr(0, length));
    if (files.ok()) {
      EXPECT_LT(files.value().size(), 2u) << length;
    }
  }
  // A WireReader never reads past the view it was given, whatever the key claims.
  WireReader reader(std::string_view("\x0a\x7f", 2));
  auto key = reader.key();
  ASSERT_TRUE(key.ok());
  EXPECT_EQ(error_of(reader.bytes()), "length past the end of the input");
}

// Repeated members must keep their order, and the descriptors in field 15 are read as files in
// their own right.
TEST(CodegenPlugin, ReadsTheRequestAndNamesTheMalformedMember) {
  Proto request;
  request.text(1, "a.proto").text(1, "b.proto").text(2, "bytes=.").number(3, 0);
  request.message(15, Proto().text(1, "a.proto")).message(15, Proto().text(1, "b.proto"));
  auto read = velto::codegen::read_plugin_request(request.bytes());
  ASSERT_TRUE(read.ok()) << error_of(read);
  EXPECT_EQ(read.value().files_to_generate, (std::vector<std::string>{"a.proto", "b.proto"}));
  EXPECT_EQ(read.value().parameter, "bytes=.");
  ASSERT_EQ(read.value().files.size(), 2u);
  EXPECT_EQ(read.value().files[1].name, "b.proto");

  Proto broken;
  // The second file writes its name as a varint. The error must carry index 1, which shows that
  // the first file was accepted.
  broken.message(15, Proto().text(1, "a.proto")).message(15, Proto().number(1, 5));
  EXPECT_EQ(error_of(velto::codegen::read_plugin_request(broken.bytes())),
            "proto_file[1]: name: wire type 0 where 2 belongs");
  // 0x08 is field 1 with wire type 0, where a string is needed.
  EXPECT_EQ(error_of(velto::codegen::read_plugin_request(std::string("\x08\x01", 2))),
            "file_to_generate: not length-delimited");
}

// The fields of a message written by the plugin writer, as (number, payload) pairs; varints
// as their decimal text.
std::vector<std::pair<std::uint32_t, std::string>> fields_of(std::string_view bytes) {
  std::vector<std::pair<std::uint32_t, std::string>> fields;
  WireReader in(bytes);
  while (!in.done()) {
    auto key = in.key();
    EXPECT_TRUE(key.ok());
    // `EXPECT_TRUE` records a failure but does not stop, so the loop has to leave before it uses a
    // key that is not there.
    if (!key.ok()) break;
    if (key.value().wire_type == velto::codegen::WireType::Varint) {
      fields.emplace_back(key.value().number, std::to_string(in.varint().value()));
    } else {
      // Whatever is not a varint is read as length-delimited, so this helper suits only messages
      // made of those two wire types.
      fields.emplace_back(key.value().number, std::string(in.bytes().value()));
    }
  }
  return fields;
}

TEST(CodegenPlugin, WritesTheResponse) {
  using Fields = std::vector<std::pair<std::uint32_t, std::string>>;
  std::string content(300, 'x');
  auto response =
      fields_of(velto::codegen::write_plugin_response({{"a.rs", content}, {"b.rs", ""}}));
  // Proto3 optional and editions (features 1 | 2), of editions 2023 (1000) to 2024 (1001).
  Fields support{{2, "3"}, {3, "1000"}, {4, "1001"}};
  ASSERT_EQ(response.size(), 5u);
  EXPECT_EQ(Fields(response.begin(), response.begin() + 3), support);
  EXPECT_EQ(fields_of(response[3].second), (Fields{{1, "a.rs"}, {15, content}}));
  EXPECT_EQ(fields_of(response[4].second), (Fields{{1, "b.rs"}, {15, ""}}));
  support.insert(support.begin(), {1, "bad"});
  EXPECT_EQ(fields_of(velto::codegen::write_plugin_error("bad")), support);
}

}  // namespace
