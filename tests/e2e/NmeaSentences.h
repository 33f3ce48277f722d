#pragma once
// NMEA 0183 sentences as instruments send them, for the tests that feed the logger.
#include <QByteArray>
#include <QString>

#include <cmath>

namespace velmara::test {

// "$BODY*CS\r\n" with its checksum.
inline QByteArray Sentence(const QString& body) {
  unsigned char sum = 0;
  for (const char c : body.toLatin1()) sum ^= static_cast<unsigned char>(c);
  return "$" + body.toLatin1() + QString("*%1\r\n").arg(sum, 2, 16, QChar('0')).toUpper().toLatin1();
}

// Degrees and minutes ("ddmm.mmm", "dddmm.mmm") of a latitude or longitude.
inline QString Minutes(double value, int degreeDigits) {
  const double magnitude = std::abs(value);
  const int degrees = static_cast<int>(magnitude);
  return QString("%1%2").arg(degrees, degreeDigits, 10, QChar('0')).arg((magnitude - degrees) * 60.0, 6, 'f', 3, QChar('0'));
}

// The position fields of RMC and GGA: "lat,N,lon,E".
inline QString PositionFields(double lat, double lon) {
  return Minutes(lat, 2) + (lat < 0 ? ",S," : ",N,") + Minutes(lon, 3) + (lon < 0 ? ",W" : ",E");
}

}  // namespace velmara::test
