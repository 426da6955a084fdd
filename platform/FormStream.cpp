/*
 * Converts a component's own properties between a binary stream and a line-based text form.
 * TWriter and TReader are each the TFiler that a component's DefineProperties talks to. The writer
 * emits each property whose HasData is set. The reader holds one stored name at a time and runs
 * DefineProperties once per name, letting the first matching definition consume the value.
 * PropertiesToText walks the binary form with a TReader alone, while PropertiesFromText drives a
 * TWriter through TTextParser, so text always passes through the writer's encoding rules.
 */
#include "platform/FormStream.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <string>

#include "platform/Ansi.h"

void TWriter::WriteListBegin() {
  WriteByte(static_cast<uint8_t>(TValueType::vaList));
}

void TWriter::WriteListEnd() {
  WriteByte(static_cast<uint8_t>(TValueType::vaNull));
}

// Picks the smallest type that holds Value, then writes its low bytes little-endian: -200 is
// outside int8 but inside int16, so it goes out as type byte 3, then 0x38, 0xFF.
void TWriter::WriteInteger(int32_t Value) {
  int bytes = 4;
  TValueType type = TValueType::vaInt32;
  if (Value >= INT8_MIN && Value <= INT8_MAX) {
    bytes = 1;
    type = TValueType::vaInt8;
  } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
    bytes = 2;
    type = TValueType::vaInt16;
  }
  WriteByte(static_cast<uint8_t>(type));
  const auto bits = static_cast<uint32_t>(Value);
  for (int i = 0; i < bytes; ++i) WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
}

void TWriter::WritePropName(const QString& Name) {
  const std::string octets = Ansi::DepuisQString(Name);
  if (octets.empty() || octets.size() > 255) throw EWriteError("Invalid property name");
  // A character the code page lacks would be stored as another name.
  if (Ansi::VersQString(octets) != Name) throw EWriteError("Property name outside Windows-1252");
  WriteByte(static_cast<uint8_t>(octets.size()));
  FBuffer.append(octets.data(), static_cast<qsizetype>(octets.size()));
}

void TWriter::WriteProperties(TPersistent& Instance) {
  Instance.DefineProperties(*this);
  WriteListEnd();
}

void TWriter::DefineProperty(const QString& Name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& WriteData, bool HasData) {
  // A definition without WriteData is skipped, so a name is never written without a value after
  // it.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

uint8_t TReader::ReadByte() {
  if (AtEnd()) throw EReadError("Stored form ends too early");
  return static_cast<uint8_t>(FBuffer[FPos++]);
}

// Peeks without consuming, so EndOfList and ReadInteger can choose a path before the type byte is
// taken.
TValueType TReader::NextValue() const {
  if (AtEnd()) throw EReadError("Stored form ends too early");
  return static_cast<TValueType>(static_cast<uint8_t>(FBuffer[FPos]));
}

void TReader::Expect(TValueType Type) {
  if (NextValue() != Type) throw EReadError("Invalid property value");
  ++FPos;
}

void TReader::ReadListBegin() {
  Expect(TValueType::vaList);
}

void TReader::ReadListEnd() {
  Expect(TValueType::vaNull);
}

int32_t TReader::ReadInteger() {
  int bytes = 0;
  switch (NextValue()) {
    case TValueType::vaInt8:
      bytes = 1;
      break;
    case TValueType::vaInt16:
      bytes = 2;
      break;
    case TValueType::vaInt32:
      bytes = 4;
      break;
    default:
      throw EReadError("Invalid property value");
  }
  ++FPos;
  uint32_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= static_cast<uint32_t>(ReadByte()) << (8 * i);
  // Sign-extends the one- and two-byte forms.
  const int shift = 32 - 8 * bytes;
  // For the bytes 0x38, 0xFF the shift is 16: 0xFF380000 shifted back gives -200; four bytes shift
  // by 0.
  return static_cast<int32_t>(bits << shift) >> shift;
}

QString TReader::ReadPropName() {
  const uint8_t length = ReadByte();
  if (length == 0) throw EReadError("Invalid property name");
  // Checked before the copy, so a length byte pointing past the buffer raises instead of reading
  // beyond it.
  if (FBuffer.size() - FPos < length) throw EReadError("Stored form ends too early");
  const std::string octets(FBuffer.constData() + FPos, length);
  FPos += length;
  return Ansi::VersQString(octets);
}

void TReader::ReadProperties(TPersistent& Instance) {
  // FPropRead stays false when no definition matched, which rejects an unknown name rather than
  // misreading its value as the next name.
  while (!EndOfList()) {
    FPropName = ReadPropName();
    FPropRead = false;
    Instance.DefineProperties(*this);
    if (!FPropRead)
      throw EReadError(QString("Property %1 does not exist").arg(FPropName).toStdString());
  }
  ReadListEnd();
}

void TReader::DefineProperty(const QString& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>&, bool) {
  // Only the first matching definition reads; later ones with the same name see FPropRead already
  // set.
  if (FPropRead || !ReadData || Name.compare(FPropName, Qt::CaseInsensitive) != 0) return;
  FPropRead = true;
  ReadData(*this);
}

namespace {

// Both forms are read by recursion over nested lists: a hostile form must not get to choose
// how deep the stack goes. No real form nests more than two.
constexpr int MaxListDepth = 64;
constexpr char TooDeep[] = "Lists nested too deep";

// A name in the text form: letters, digits, '_' and '.', not starting with a digit. A binary
// name of anything else would be shown as a line that does not read back.
bool IsNameChar(QChar C) {
  return C.isLetterOrNumber() || C == '_' || C == '.';
}
bool IsTextName(const QString& Name) {
  return !Name.isEmpty() && !Name[0].isDigit() && std::all_of(Name.begin(), Name.end(), IsNameChar);
}

QString ValueToText(TReader& Reader, int Depth = 0) {
  // Anything but a list goes to ReadInteger, which rejects other type bytes; the bytes 1, 2, 5, 2,
  // 7, 0 become "(5, 7)".
  if (Reader.NextValue() != TValueType::vaList) return QString::number(Reader.ReadInteger());
  if (Depth == MaxListDepth) throw EReadError(TooDeep);
  Reader.ReadListBegin();
  QStringList items;
  while (!Reader.EndOfList()) items << ValueToText(Reader, Depth + 1);
  Reader.ReadListEnd();
  return "(" + items.join(", ") + ")";
}

// Reads the text form from left to right, writing the binary form as it goes.
class TTextParser {
 public:
  TTextParser(const QString& Text, TWriter& Writer) : FText(Text), FWriter(Writer) {}

  void Properties() {
    // Names end at the first character that is not a name character, and blanks include newlines,
    // so "A = 1 B = 2" on one line also parses; empty text yields only the end byte.
    for (SkipBlanks(); FPos < FText.size(); SkipBlanks()) {
      FWriter.WritePropName(Name());
      SkipBlanks();
      if (!Take('=')) throw Error("'=' expected");
      Value();
    }
    FWriter.WriteListEnd();
  }

 private:
  EReadError Error(const char* What) const {
    return EReadError(QString("%1 at character %2").arg(What).arg(FPos + 1).toStdString());
  }
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos].isSpace()) ++FPos;
  }
  bool Take(QChar C) {
    SkipBlanks();
    if (FPos >= FText.size() || FText[FPos] != C) return false;
    ++FPos;
    return true;
  }
  QString Name() {
    const qsizetype start = FPos;
    while (FPos < FText.size() && IsNameChar(FText[FPos])) ++FPos;
    const QString name = FText.mid(start, FPos - start);
    if (!IsTextName(name)) throw Error("Property name expected");
    return name;
  }
  void Value(int Depth = 0) {
    // "()" writes just the list's begin and end; "(1,)" fails because the value after the comma
    // finds ')' and raises "Integer expected".
    if (Take('(')) {
      if (Depth == MaxListDepth) throw Error(TooDeep);
      FWriter.WriteListBegin();
      if (!Take(')')) {
        do Value(Depth + 1);
        while (Take(','));
        if (!Take(')')) throw Error("')' expected");
      }
      FWriter.WriteListEnd();
      return;
    }
    SkipBlanks();
    const qsizetype start = FPos;
    if (FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+')) ++FPos;
    while (FPos < FText.size() && FText[FPos].isDigit()) ++FPos;
    bool ok = false;
    // A lone sign, or digits beyond qlonglong, fail toLongLong; values outside int32 fail the
    // range check.
    const qlonglong value = FText.mid(start, FPos - start).toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      // Moved back so the error names the character where the number starts, counted from 1.
      FPos = start;
      throw Error("Integer expected");
    }
    FWriter.WriteInteger(static_cast<int32_t>(value));
  }

  // Held by reference: the parser must not outlive Text, which PropertiesFromText keeps by using
  // it as a temporary.
  const QString& FText;
  TWriter& FWriter;
  qsizetype FPos = 0;
};

}  // namespace

QString PropertiesToText(const QByteArray& Binary) {
  TReader reader(Binary);
  QStringList lines;
  while (!reader.EndOfList()) {
    const QString name = reader.ReadPropName();
    if (!IsTextName(name)) throw EReadError("Property name that the text form cannot hold");
    lines << name + " = " + ValueToText(reader);
  }
  reader.ReadListEnd();
  // Bytes after the closing end marker are not examined.
  return lines.join('\n');
}

QByteArray PropertiesFromText(const QString& Text) {
  TWriter writer;
  TTextParser(Text, writer).Properties();
  return writer.Buffer();
}
