#pragma once
// What a document type declaration declares, as reported to the scanner's
// owner. The scanner only reports these; it does not use them to validate,
// to supply attribute defaults or to expand declared entities.
#include <cstddef>
#include <string>

namespace kesto {

// An element declaration (name and content model), or an attribute-list
// declaration (element name and the attribute definitions), each as written.
struct TElemDef {
  std::string Name;
  std::string Definition;
};

struct TEntityDef {
  std::string Name;
  bool IsParameterEntity = false;  // declared with "%"
  std::string Value;               // the literal of an internal entity, as written
  std::string SystemId;
  std::string PublicId;
  std::string NotationName;  // NDATA of an unparsed entity
};

struct TNotationDef {
  std::string Name;
  std::string SystemId;
  std::string PublicId;
};

enum class TDtdDeclKind { Element, AttList, Entity, Notation, Error };

// One finding inside a document type declaration. Pos is the declaration's
// position in the document buffer (for Error: where the unreadable text starts).
struct TDtdDeclaration {
  TDtdDeclKind Kind = TDtdDeclKind::Error;
  std::size_t Pos = 0;
  TElemDef Element;  // Element and AttList
  TEntityDef Entity;
  TNotationDef Notation;
};

}  // namespace kesto
