#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// The stored form of a window's components, reduced to what components add of their own:
// properties that a component streams itself, as a list of name and value pairs.
//
// Binary form: each property is its name (a length byte, then its characters in
// Windows-1252) followed by its value; a 0 byte ends the list. A value is a type byte and
// its data: an integer in its smallest form (2 with one signed byte, 3 with two bytes, 4
// with four, little-endian), or a list (1, then its values, then 0).
//
// Text form: one property a line, "Name = value", an integer in decimal and a list in
// parentheses with ", " between its items: "ColWidths = (67, 65, 65)".
//
// Names hold only characters of Windows-1252; lists nest at most 64 deep.

enum class TValueType : uint8_t { vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4 };

class EFilerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A stored form that does not hold what its reader expects.
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
// A value that the stored form cannot hold.
class EWriteError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

class TReader;
class TWriter;

// What a component declares its own properties to, when it is read or written.
class TFiler {
 public:
  virtual ~TFiler() = default;
  // A writer writes the property only when HasData; a reader calls ReadData when the
  // property it is reading has this name.
  virtual void DefineProperty(const QString& Name, const std::function<void(TReader&)>& ReadData,
                              const std::function<void(TWriter&)>& WriteData, bool HasData) = 0;
};

// A component whose stored form carries properties of its own making.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual void DefineProperties(TFiler& Filer) { (void)Filer; }
};

class TWriter : public TFiler {
 public:
  const QByteArray& Buffer() const { return FBuffer; }

  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int32_t Value);
  void WritePropName(const QString& Name);
  // The instance's own properties, then the end of the property list.
  void WriteProperties(TPersistent& Instance);

  void DefineProperty(const QString& Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;

 private:
  void WriteByte(uint8_t Value) { FBuffer.append(static_cast<char>(Value)); }

  QByteArray FBuffer;
};

// Reads a stored form; anything that is not where it should be, or a read past the end,
// raises EReadError.
class TReader : public TFiler {
 public:
  explicit TReader(QByteArray Buffer) : FBuffer(std::move(Buffer)) {}

  void ReadListBegin();
  void ReadListEnd();
  // True when the next value is the end of a list.
  bool EndOfList() const { return NextValue() == TValueType::vaNull; }
  int32_t ReadInteger();
  QString ReadPropName();
  TValueType NextValue() const;
  // True when every byte has been read.
  bool AtEnd() const { return FPos >= FBuffer.size(); }
  // Name and value pairs up to the end of the property list, each read by the property that
  // the instance defines under that name (compared without regard to case).
  void ReadProperties(TPersistent& Instance);

  void DefineProperty(const QString& Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;

 private:
  uint8_t ReadByte();
  void Expect(TValueType Type);

  QByteArray FBuffer;
  qsizetype FPos = 0;
  QString FPropName;
  bool FPropRead = false;
};

// Between the two forms of a property list; malformed input raises EFilerError, and so does a
// binary name that the text form cannot show (anything but letters, digits, '_' and '.', or
// a digit first).
QString PropertiesToText(const QByteArray& Binary);
QByteArray PropertiesFromText(const QString& Text);
