/*
 * Converts doubles to text and text to numbers. Both text forms start from the 15 significant
 * decimal digits that ToDecimal takes from printf's %e. FloatText drops trailing zeros and
 * switches to exponent form below 1e-5 and from 1e15 upward. FixedText rounds half up on those
 * decimal digits. The two parsers accept blanks around the number and one leading plus, but no
 * trailing text.
 */
#include "optimizer/NumText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The value to 15 significant digits: digits "ddddddddddddddd" and the decimal
// exponent of the first one.
struct Decimal {
    bool negative = false;
    char digits[16] = {};
    int exponent = 0;
};

Decimal ToDecimal(double value)
{
    Decimal d;
    char buf[40];
    // %.14e writes one digit before the point and 14 after it, which is 15 significant digits. The
    // loop keeps only the digits, so it skips whatever point character the locale writes. For
    // example, 1234.5 gives digits 123450000000000 and exponent 3.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int n = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits[n++] = *p;
    d.digits[n] = 0;
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    return d;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string FloatText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    const Decimal d = ToDecimal(value);
    // last is the index of the final nonzero digit. For 1234.5 it stops at 4, on the 5, so five
    // digits are written.
    int last = 14;
    while (last > 0 && d.digits[last] == '0')
        --last;
    std::string out = d.negative ? "-" : "";
    if (d.exponent < -5 || d.exponent >= 15) {
        out += d.digits[0];
        if (last > 0) {
            out += '.';
            out.append(d.digits + 1, size_t(last));
        }
        out += 'E';
        out += std::to_string(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += "0.";
        // For 0.00123 the exponent is -3: this writes "0.", then two zeros, then the digits 123.
        out.append(size_t(-d.exponent - 1), '0');
        out.append(d.digits, size_t(last + 1));
        return out;
    }
    // For 1234.5, intDigits is 4, so the output is 1234, a point, then 5. For 1200, last is 1, so
    // the output is 12 padded with two zeros.
    const int intDigits = d.exponent + 1;
    out.append(d.digits, size_t(std::min(intDigits, last + 1)));
    if (intDigits > last + 1)
        out.append(size_t(intDigits - last - 1), '0');
    else if (last + 1 > intDigits) {
        out += '.';
        out.append(d.digits + intDigits, size_t(last + 1 - intDigits));
    }
    return out;
}

std::string FixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return FloatText(value);
    // Round on the decimal digits, not on the binary value, so that 0.15
    // gives 0.2 as a person would expect.
    std::string digits; // integer and fraction digits, decimal point implied
    bool negative = false;
    int intDigits = 1;
    if (value != 0) {
        const Decimal d = ToDecimal(value);
        negative = d.negative;
        std::string all(d.digits);
        int exponent = d.exponent;
        // keep is the count of significant digits that survive rounding. For 0.15 with one
        // decimal, the exponent is -1 and keep is 1: the 1 is kept and the next digit 5 rounds it
        // up to 0.2. For 0.06, keep is 0: all digits go and the carry inserts a 1, giving 0.1. A
        // negative keep, as for 0.004, means the value rounds to zero. A keep of 15 or more needs
        // no rounding.
        const int keep = exponent + 1 + decimals; // digits before the cut
        if (keep < 0) {
            all.clear();
        } else if (keep < 15) {
            const bool up = all[size_t(keep)] >= '5';
            all.resize(size_t(keep));
            if (up) {
                int i = keep - 1;
                while (i >= 0 && all[size_t(i)] == '9')
                    all[size_t(i--)] = '0';
                if (i >= 0)
                    ++all[size_t(i)];
                else {
                    all.insert(all.begin(), '1');
                    ++exponent;
                }
            }
        }
        // Lay the significant digits out on a fixed grid of intDigits.decimals.
        if (exponent >= 0) {
            intDigits = exponent + 1;
            digits = all;
            digits.resize(size_t(intDigits + decimals), '0');
        } else {
            // -exponent zeros supply the integer 0 and the zeros after the point that come before
            // the first significant digit.
            digits.assign(size_t(-exponent), '0'); // "0" and the zeros after the point
            digits += all;
            digits.resize(size_t(1 + decimals), '0');
        }
    } else {
        digits.assign(size_t(1 + decimals), '0');
    }
    // A value that rounds to zero is printed without a sign, so -0.01 with one decimal gives 0.0
    // and not -0.0.
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
    std::string out = negative ? "-" : "";
    out.append(digits, 0, size_t(intDigits));
    if (decimals > 0) {
        out += '.';
        out.append(digits, size_t(intDigits), size_t(decimals));
    }
    return out;
}

std::optional<double> TextToFloat(std::string_view text)
{
    text = Trim(text);
    // from_chars does not accept a leading plus, so one plus is removed here. +-5 is refused so
    // that a sign never appears twice.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed, so 12abc fails. Out-of-range text fails through ec.
    // Spellings of infinity or NaN that from_chars accepts are refused by the isfinite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> TextToInt(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value outside the int32 range makes from_chars report an error. Text like 1.5 stops at the
    // point and fails the end check.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
