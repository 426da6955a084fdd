// The stored form of components' own properties: value encoding, property lists, text form.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "platform/FormStream.h"

namespace {

// Each int is narrowed to one char, so values 0x80 to 0xFF are stored as the byte of that value.
// This lets the expected forms be written as unsigned byte values.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

// A component with one list property and one integer property of its own.
struct Component : TPersistent {
  // Stored under the name Items as a list of integers. The reader clears the list first, so a read
  // replaces the two default entries instead of appending to them.
  std::vector<int32_t> list{1, 2};
  int32_t number = 5;
  // Passed as the last argument of the Number definition. The tests show that false leaves Number
  // out of the written form, while Items, defined with true, is always written.
  bool writeNumber = true;

  void DefineProperties(TFiler& Filer) override {
    Filer.DefineProperty(
        "Items",
        [this](TReader& r) {
          list.clear();
          r.ReadListBegin();
          while (!r.EndOfList()) list.push_back(r.ReadInteger());
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          for (int32_t v : list) w.WriteInteger(v);
          w.WriteListEnd();
        },
        true);
    Filer.DefineProperty(
        "Number", [this](TReader& r) { number = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(number); }, writeNumber);
  }
};

}  // namespace

TEST(FormStream, integersTakeTheirSmallestFormAndReadBackSigned) {
  struct Case {
    int32_t value;
    QByteArray bytes;
  };
  // The leading byte chooses the width: 2 for one byte, 3 for two bytes, 4 for four bytes, stored
  // little-endian in two's complement. The narrowest width that holds the value is used, so 128,
  // which a signed byte cannot hold, becomes 3 followed by 0x80, 0x00.
  const std::vector<Case> cases = {
      {0, Bytes({2, 0})},
      {67, Bytes({2, 67})},
      {127, Bytes({2, 0x7F})},
      {-128, Bytes({2, 0x80})},
      {128, Bytes({3, 0x80, 0})},
      {-129, Bytes({3, 0x7F, 0xFF})},
      {32767, Bytes({3, 0xFF, 0x7F})},
      {-32768, Bytes({3, 0x00, 0x80})},
      {32768, Bytes({4, 0x00, 0x80, 0, 0})},
      {-32769, Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
      {INT32_MAX, Bytes({4, 0xFF, 0xFF, 0xFF, 0x7F})},
      {INT32_MIN, Bytes({4, 0, 0, 0, 0x80})},
  };
  for (const Case& c : cases) {
    TWriter w;
    w.WriteInteger(c.value);
    EXPECT_EQ(w.Buffer(), c.bytes) << c.value;
    TReader r(c.bytes);
    EXPECT_EQ(r.ReadInteger(), c.value);
    // AtEnd confirms that the read used exactly the bytes of one value, no more and no fewer.
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(FormStream, propertiesAreWrittenByNameOnlyWhenTheyHoldData) {
  Component c;
  c.list = {67, 300};
  TWriter w;
  w.WriteProperties(c);
  // Each property is written as its length-prefixed name and then its value, and a list is written
  // as 1, its items, then 0. Here 300 is 0x012C, which gives {3, 0x2C, 1}. The final 0 after
  // Number's value ends the property list.
  EXPECT_EQ(w.Buffer(), QByteArray("\x05Items") + Bytes({1, 2, 67, 3, 0x2C, 1, 0}) +
                            QByteArray("\x06Number") + Bytes({2, 5, 0}));
  c.writeNumber = false;
  TWriter without;
  without.WriteProperties(c);
  // With Number left out, the list's closing 0 is followed directly by the 0 that ends the
  // property list.
  EXPECT_EQ(without.Buffer(), QByteArray("\x05Items") + Bytes({1, 2, 67, 3, 0x2C, 1, 0, 0}));

  Component loaded;
  TReader r(w.Buffer());
  r.ReadProperties(loaded);
  EXPECT_EQ(loaded.list, c.list);
  EXPECT_EQ(loaded.number, 5);
  EXPECT_TRUE(r.AtEnd());
}

TEST(FormStream, namesMatchWithoutRegardToCase) {
  Component c;
  // PropertiesFromText produces the binary form a TWriter would, so a reader can be fed properties
  // written as text.
  TReader r(PropertiesFromText("ITEMS = (9)\nnumber = -3"));
  r.ReadProperties(c);
  EXPECT_EQ(c.list, std::vector<int32_t>{9});
  EXPECT_EQ(c.number, -3);
}

TEST(FormStream, malformedStoredFormsRaiseReadErrors) {
  const std::vector<QByteArray> cases = {
      {},                                               // nothing at all
      QByteArray("\x05Items\x01\x02\x43", 9),           // list never ended
      QByteArray("\x05Items\x01\x03\x43", 9),           // integer cut short
      QByteArray("\x05Items\x02\x43\x00", 9),           // integer where a list belongs
      QByteArray("\x05Items\x01\x01\x00\x00\x00", 11),  // list where an integer belongs
      QByteArray("\x09Items", 6),                       // name longer than the form
      QByteArray("\x05Other\x02\x01\x00", 9),           // nobody defines it
      QByteArray("\x06Number\x05\x01\x00", 10),         // unknown value type
      QByteArray("\x06Number\x02\x01", 9),              // property list never ended
  };
  for (const QByteArray& bytes : cases) {
    Component c;
    TReader r(bytes);
    EXPECT_THROW(r.ReadProperties(c), EReadError) << bytes.toHex().toStdString();
  }
}

TEST(FormStream, textFormRoundTripsThroughTheBinaryForm) {
  const QString text =
      "ColWidths = (67, 65, -300, 70000)\nEmpty = ()\nNested = (1, (2, 3))\nOne = 4";
  const QByteArray binary = PropertiesFromText(text);
  // The first 24 bytes are the name length 9, the nine letters, and 14 bytes of list. In that
  // list, -300 is 0xFED4, giving {3, 0xD4, 0xFE}, and 70000 is 0x00011170, giving {4, 0x70, 0x11,
  // 1, 0}.
  EXPECT_EQ(binary.left(24), QByteArray("\x09") + "ColWidths" +
                                 Bytes({1, 2, 67, 2, 65, 3, 0xD4, 0xFE, 4, 0x70, 0x11, 1, 0, 0}));
  // Converting back gives one fixed layout: one property per line, a space on each side of the
  // equals sign, and items separated by a comma and a space.
  EXPECT_EQ(PropertiesToText(binary), text);
  // Blanks and line breaks inside the parentheses do not matter.
  EXPECT_EQ(PropertiesFromText("  ColWidths=(\n 67 ,65,\n-300, 70000 )Empty=( )\n"
                               "Nested = (1,(2,3)) One = 4\n"),
            binary);
  // Text with no properties still gives the single 0 byte that ends a property list.
  EXPECT_EQ(PropertiesFromText(""), QByteArray(1, '\0'));
}

TEST(FormStream, malformedTextRaisesAnError) {
  for (const char* text :
       {"ColWidths (1, 2)", "ColWidths = (1, 2", "ColWidths = (1 2)", "ColWidths = (1,)",
        "ColWidths = x", "= (1)", "1a = 2", "ColWidths = 2147483648", "ColWidths = -"}) {
    // Each text lacks an equals sign, a closing parenthesis, a comma, an item or a number, or has
    // a name that is empty or starts with a digit. Another holds a number one past INT32_MAX.
    EXPECT_THROW(PropertiesFromText(text), EFilerError) << text;
  }
}

TEST(FormStream, listsNestedDeeperThanSixtyFourAreRefusedInBothForms) {
  // 65 is already more than any real form holds; 100000 is more than the stack would.
  for (int depth : {65, 100000}) {
    const QByteArray binary =
        QByteArray("\x01X") + QByteArray(depth, '\x01') + QByteArray(depth + 1, '\0');
    EXPECT_THROW(PropertiesToText(binary), EFilerError) << depth;
    const QString text = "X = " + QString(depth, '(') + QString(depth, ')');
    EXPECT_THROW(PropertiesFromText(text), EFilerError) << depth;
  }
  const QString deepest = "X = " + QString(64, '(') + "7" + QString(64, ')');
  // Sixty-four levels is exactly the limit, so it must survive a round trip through both
  // conversions.
  EXPECT_EQ(PropertiesToText(PropertiesFromText(deepest)), deepest);
}

TEST(FormStream, aNameThatWindows1252CannotHoldIsRefusedWhenWritten) {
  for (const QString& name : {QStringLiteral("Ωmega"), QStringLiteral("Col\u4E00")}) {
    TWriter w;
    // The name is refused as it is written, so a direct writer and a conversion from text both
    // fail instead of storing a changed name.
    EXPECT_THROW(w.WritePropName(name), EFilerError) << name.toStdString();
    EXPECT_THROW(PropertiesFromText(name + " = 1"), EFilerError) << name.toStdString();
  }
  // Every name the code page holds comes back as it was written.
  for (const QString& name :
       {QStringLiteral("Größe"), QStringLiteral("Œuvre"), QStringLiteral("A_1.b")}) {
    EXPECT_EQ(PropertiesToText(PropertiesFromText(name + " = 1")), name + " = 1");
  }
}

TEST(FormStream, aBinaryNameThatTheTextFormCannotHoldIsRefusedWhenShownAsText) {
  // Each would be shown as a line that reads back as something else, or not at all.
  for (const char* name : {"Nes\x01d", "Two words", "A=B", "A(", "7Up", "Col,1"}) {
    // The length prefix is the name's byte count. The one-byte integer 1 and the 0 that ends the
    // property list follow it, so only the name is at fault.
    const QByteArray binary =
        QByteArray(1, static_cast<char>(std::strlen(name))) + name + Bytes({2, 1, 0});
    EXPECT_THROW(PropertiesToText(binary), EFilerError) << name;
  }
}
