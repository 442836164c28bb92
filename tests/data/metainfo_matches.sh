#!/usr/bin/env bash
# The AppStream metainfo agrees with the rest of the source: its release is
# the changelog's latest version on the changelog's day, and each screenshot
# it names is a file in the screenshot folder, at the size it gives.
#   metainfo_matches.sh debian/changelog data/....metainfo.xml data/screenshots
set -euo pipefail
changelog=$1 metainfo=$2 screenshots=$3

version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$changelog")
day=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n1)" +%F)
release="<release version=\"$version\" date=\"$day\"/>"
grep -qF "$release" "$metainfo" || { echo "the metainfo lacks $release" >&2; exit 1; }

images=$(grep -o '<image [^>]*>[^<]*' "$metainfo" || true)
[[ -n "$images" ]] || { echo "the metainfo names no screenshot" >&2; exit 1; }
while read -r image; do
  size=$(sed 's/.* width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/' <<<"$image")
  file="$screenshots/${image##*/}"
  actual=$(identify -format '%wx%h' "$file") || exit 1
  [[ "$actual" == "$size" ]] || { echo "$file is $actual, the metainfo says $size" >&2; exit 1; }
done <<<"$images"
echo "metainfo: release $version on $day, $(wc -l <<<"$images") screenshots as named"
