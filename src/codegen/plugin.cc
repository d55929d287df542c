/*
 * Reads the request that protoc sends a plugin and encodes the response, working directly on the
 * wire format. `read_plugin_request` takes one key at a time and lets `request_member` store or
 * skip its payload, with file descriptors decoded on the way. The two writers produce either the
 * generated files or an error, and both declare the supported features.
 */
#include "codegen/plugin.h"

#include <cstdint>
#include <utility>

#include "codegen/wire.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

// The response's `supported_features`: proto3 `optional` fields and editions, of
// `minimum_edition` to `maximum_edition` (2023 and 2024), so that protoc sends editions files.
constexpr std::uint64_t kSupportedFeatures = 1 | 2;
constexpr std::uint64_t kMinimumEdition = 1000;
constexpr std::uint64_t kMaximumEdition = 1001;

void declare_support(WireWriter& response) {
  response.varint_field(2, kSupportedFeatures);
  response.varint_field(3, kMinimumEdition);
  response.varint_field(4, kMaximumEdition);
}

// The payload of the length-delimited member at hand; the error names the member.
Result<std::string_view> request_bytes(WireReader& in, FieldKey key, std::string_view member) {
  // Checked before reading, since the payload of another wire type does not start with a length.
  if (key.wire_type != WireType::LengthDelimited)
    return Error(std::string(member) + ": not length-delimited");
  Result<std::string_view> payload = in.bytes();
  if (!payload.ok()) return Error(std::string(member) + ": " + payload.error().message());
  return payload.value();
}

Status request_member(WireReader& in, FieldKey key, PluginRequest& request) {
  switch (key.number) {
    case 1: {
      VELTO_TRY(name, request_bytes(in, key, "file_to_generate"));
      request.files_to_generate.emplace_back(name);
      return syntax::success();
    }
    case 2: {
      VELTO_TRY(parameter, request_bytes(in, key, "parameter"));
      // Assigned and not appended: if the member occurs twice the last one wins, as Protocol
      // Buffers prescribes for a singular field.
      request.parameter.assign(parameter.data(), parameter.size());
      return syntax::success();
    }
    case 15: {
      // The count of files read so far is the index of this one, so an error in the third file
      // names `proto_file[2]`.
      std::string where = "proto_file[" + std::to_string(request.files.size()) + "]";
      VELTO_TRY(bytes, request_bytes(in, key, where));
      Result<FileDesc> file = read_file_descriptor(bytes);
      if (!file.ok()) return Error(where + ": " + file.error().message());
      request.files.push_back(std::move(file.value()));
      return syntax::success();
    }
    default:
      // Members that are not used still have to be consumed, or the next key would be read from
      // the middle of a payload.
      return in.skip(key);
  }
}

}  // namespace

Result<PluginRequest> read_plugin_request(std::string_view bytes) {
  PluginRequest request;
  WireReader in(bytes);
  while (!in.done()) {
    VELTO_TRY(key, in.key());
    VELTO_CHECK(request_member(in, key, request));
  }
  return request;
}

std::string write_plugin_response(const std::vector<OutputFile>& files) {
  WireWriter response;
  declare_support(response);
  for (const OutputFile& file : files) {
    // A file is a message of its own, so it is encoded separately and then embedded as bytes,
    // which gives it its length prefix.
    WireWriter entry;
    entry.bytes_field(1, file.name);
    entry.bytes_field(15, file.content);
    response.bytes_field(15, entry.bytes());
  }
  return response.take();
}

std::string write_plugin_error(std::string_view error) {
  WireWriter response;
  // protoc takes a response with this member set as a failure and reports the text to the user.
  response.bytes_field(1, error);
  declare_support(response);
  return response.take();
}

}  // namespace velto::codegen
