// The ID3v1 tag: fixed fields of Latin-1 text in the last 128 bytes of a file.
#include <array>

#include "audio/formats/id3.h"
#include "audio/formats/id3_text.h"

namespace orv {
namespace {

// One text field of the tag, described as data so that Read can handle them all in a single loop.
struct TField {
  // Counted from the first byte of the 128-byte tag, not from the start of the file.
  std::size_t Offset;
  // The fixed width in bytes. A text that fills it has no terminator, so this width is what ends
  // it.
  std::size_t Size;
  // A pointer to member, not to a string: it names which text to fill and is bound to an object
  // only when Read applies it to this.
  std::string TID3Tag::*Text;
};

// The fields lie end to end after the three signature bytes: 3 + 30 = 33, 33 + 30 = 63, 63 + 30 =
// 93, 93 + 4 = 97 and 97 + 30 = 127, where the genre byte stands. Offset plus size must stay
// within the 128 bytes, since subspan does no bounds handling of its own. In ID3v1.1 the last two
// comment bytes are a zero and a track number; decoding stops at that zero, so the number never
// ends up in the comment.
constexpr std::array<TField, 5> Fields = {{
    {3, 30, &TID3Tag::Title},
    {33, 30, &TID3Tag::Artist},
    {63, 30, &TID3Tag::Album},
    {93, 4, &TID3Tag::Year},
    {97, 30, &TID3Tag::Comment},
}};
// The last byte of the tag, right after the comment field.
constexpr std::size_t GenreOffset = 127;

// The position in this list is the genre number stored in the tag: 0 is Blues, 17 is Rock and 125
// is Dance Hall. Inserting, removing or sorting entries would rename the genres of existing files,
// so new names may only go at the end, with the array size raised to match.
constexpr std::array<std::string_view, 126> GenreNames = {"Blues",
                                                          "Classic Rock",
                                                          "Country",
                                                          "Dance",
                                                          "Disco",
                                                          "Funk",
                                                          "Grunge",
                                                          "Hip-Hop",
                                                          "Jazz",
                                                          "Metal",
                                                          "New Age",
                                                          "Oldies",
                                                          "Other",
                                                          "Pop",
                                                          "R&B",
                                                          "Rap",
                                                          "Reggae",
                                                          "Rock",
                                                          "Techno",
                                                          "Industrial",
                                                          "Alternative",
                                                          "Ska",
                                                          "Death Metal",
                                                          "Pranks",
                                                          "Soundtrack",
                                                          "Euro-Techno",
                                                          "Ambient",
                                                          "Trip-Hop",
                                                          "Vocal",
                                                          "Jazz+Funk",
                                                          "Fusion",
                                                          "Trance",
                                                          "Classical",
                                                          "Instrumental",
                                                          "Acid",
                                                          "House",
                                                          "Game",
                                                          "Sound Clip",
                                                          "Gospel",
                                                          "Noise",
                                                          "AlternRock",
                                                          "Bass",
                                                          "Soul",
                                                          "Punk",
                                                          "Space",
                                                          "Meditative",
                                                          "Instrumental Pop",
                                                          "Instrumental Rock",
                                                          "Ethnic",
                                                          "Gothic",
                                                          "Darkwave",
                                                          "Techno-Industrial",
                                                          "Electronic",
                                                          "Pop-Folk",
                                                          "Eurodance",
                                                          "Dream",
                                                          "Southern Rock",
                                                          "Comedy",
                                                          "Cult",
                                                          "Gangsta",
                                                          "Top 40",
                                                          "Christian Rap",
                                                          "Pop/Funk",
                                                          "Jungle",
                                                          "Native American",
                                                          "Cabaret",
                                                          "New Wave",
                                                          "Psychadelic",
                                                          "Rave",
                                                          "Showtunes",
                                                          "Trailer",
                                                          "Lo-Fi",
                                                          "Tribal",
                                                          "Acid Punk",
                                                          "Acid Jazz",
                                                          "Polka",
                                                          "Retro",
                                                          "Musical",
                                                          "Rock & Roll",
                                                          "Hard Rock",
                                                          "Folk",
                                                          "Folk-Rock",
                                                          "National Folk",
                                                          "Swing",
                                                          "Fast Fusion",
                                                          "Bebob",
                                                          "Latin",
                                                          "Revival",
                                                          "Celtic",
                                                          "Bluegrass",
                                                          "Avantgarde",
                                                          "Gothic Rock",
                                                          "Progressive Rock",
                                                          "Psychedelic Rock",
                                                          "Symphonic Rock",
                                                          "Slow Rock",
                                                          "Big Band",
                                                          "Chorus",
                                                          "Easy Listening",
                                                          "Acoustic",
                                                          "Humour",
                                                          "Speech",
                                                          "Chanson",
                                                          "Opera",
                                                          "Chamber Music",
                                                          "Sonata",
                                                          "Symphony",
                                                          "Booty Bass",
                                                          "Primus",
                                                          "Porn Groove",
                                                          "Satire",
                                                          "Slow Jam",
                                                          "Club",
                                                          "Tango",
                                                          "Samba",
                                                          "Folklore",
                                                          "Ballad",
                                                          "Power Ballad",
                                                          "Rhythmic Soul",
                                                          "Freestyle",
                                                          "Duet",
                                                          "Punk Rock",
                                                          "Drum Solo",
                                                          "A capella",
                                                          "Euro-House",
                                                          "Dance Hall"};

}  // namespace

// The result views a string literal in either case, so it stays valid for the whole run and the
// caller has nothing to free.
std::string_view ID3v1GenreName(int genre) {
  // Both ends are tested because the parameter is signed and callers may pass any int. The size is
  // cast to int to keep the comparison signed; otherwise a negative number would turn into a huge
  // one. With 126 names, 125 still has a name and 126 gives "Unknown", as does 255, which many
  // writers store for no genre.
  if (genre < 0 || genre >= static_cast<int>(GenreNames.size())) return "Unknown";
  return GenreNames[static_cast<std::size_t>(genre)];
}

// Works in a fixed order: reset, length check, signature check, then the fields. When it returns
// false the texts are empty and TagPosition is -1, so nothing from an earlier file remains; only
// FileName is carried over.
bool TID3Tag::Read(std::span<const std::uint8_t> file) {
  // The reset below replaces the whole object, FileName included, so the name is taken out first
  // and put back afterwards. It belongs to the caller and is not part of the tag.
  const std::string name = std::move(FileName);
  *this = TID3Tag{};
  FileName = name;
  // Must come before last(), whose behaviour is undefined when more elements are asked for than
  // the span has. A file of exactly 128 bytes passes and may be all tag.
  if (file.size() < ID3v1TagBytes) return false;
  // A view into the caller's bytes, not a copy; the texts taken from it below become strings of
  // their own, so the object does not depend on the file's bytes after Read returns.
  const auto tag = file.last(ID3v1TagBytes);
  // The signature is matched in capitals only and is the sole test made. Other bytes at the end of
  // a file that happen to spell it are read as a tag too.
  if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') return false;
  // Set only once the signature is confirmed, so that -1 keeps meaning no tag. A file of 1000128
  // bytes gives 1000000, which is also the number of bytes before the tag.
  TagPosition = static_cast<std::int64_t>(file.size() - ID3v1TagBytes);
  // Decoding ends at the first zero or at the field's width, and trimming then removes the padding
  // of writers that fill up with spaces. A year of "1999" takes all four bytes and is ended by the
  // width alone. Characters from 0x80 up grow to two bytes, so a 30-byte field can give up to 60
  // bytes of UTF-8.
  for (const TField& field : Fields)
    this->*(field.Text) = TrimTagText(DecodeID3Text(tag.subspan(field.Offset, field.Size), id3Latin1));
  // The byte is unsigned, so only the upper bound of the lookup matters here. Genre is never empty
  // once a tag is found: a tag whose genre byte was left at zero reads as "Blues".
  Genre = std::string(ID3v1GenreName(tag[GenreOffset]));
  // Reports that a tag is there, even if all its text fields turned out blank.
  return true;
}

}  // namespace orv
