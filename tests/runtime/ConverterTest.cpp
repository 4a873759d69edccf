// The converter in its fixed-point text mode: the text it makes, where the number comes from, and
// that it continues with the text.
#include "runtime/Converter.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

class ConverterTest : public DispatchTest {
 protected:
  ConverterTest() {
    converter.Mode = Converter::RealToFixedText;
    converter.FieldWidth = 10;
    converter.Decimals = 3;
    converter.outResult = out.link();
  }

  TData answer() {
    TData d = Int(5);
    converter.varResult(d, 0);
    return d;
  }

  Converter converter;
  Recorder out{log, "out"};
};

struct ConvertCase {
  std::optional<TData> pulled;  // getData's answer; none: not linked
  TData incoming;
  std::string text;
};

TEST_F(ConverterTest, FixedPointTextOfThePulledOrIncomingValue) {
  const ConvertCase cases[] = {
      {std::nullopt, Real(159.23566878980893), "   159.236"},
      {std::nullopt, Real(3.3879929529746575), "     3.388"},
      {std::nullopt, Real(159235668.78980893), "159235668.790"},  // longer: not cut
      {std::nullopt, Real(-0.0001), "    -0.000"},                // the sign stays
      {std::nullopt, Null(), "     0.000"},
      {std::nullopt, Text("2.5"), "     2.500"},
      {Real(1.0), Real(2.0), "     1.000"},
      {Null(), Real(2.0), "     0.000"},  // a linked source answering null wins
      {Unlinked(), Real(2.0), "     2.000"},
  };
  for (const auto& c : cases) {
    log.clear();
    Source source(c.pulled.value_or(Null()));
    converter.getData = c.pulled ? source.link() : TLink{};
    TData d = c.incoming;
    FireValue(MakeLink<&Converter::inConvert>(0, &converter), d);
    EXPECT_EQ(log, std::vector<std::string>{"out:str " + c.text}) << Describe(c.incoming);
    EXPECT_EQ(out.lastRecord, &d);
    EXPECT_EQ(Describe(answer()), "str " + c.text);
  }
}

TEST_F(ConverterTest, ContinuesWithTheText) {
  EXPECT_EQ(Describe(answer()), "str ");  // nothing converted yet
  TData d = Real(1.5);
  converter.inConvert(d, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(d.Kind, KindStr | ContinueFlag);
  EXPECT_EQ(d.StrValue, "     1.500");
  EXPECT_EQ(d.Continuation, &converter.outResult);
}

TEST_F(ConverterTest, OtherModesDoNothing) {
  converter.Mode = 3;
  TData d = Real(1.5);
  FireValue(MakeLink<&Converter::inConvert>(0, &converter), d);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Describe(d), "real 1.5");
  EXPECT_EQ(Describe(answer()), "null");
}

}  // namespace
}  // namespace rcf
