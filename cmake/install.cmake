# What an installed game holds (scripts/package.sh turns it into a Debian package): the game and
# its tools in games/, the content in share/kavo-bricks (found from the program as
# ../share/kavo-bricks), the desktop entry and its icons, the tools' documentation.
foreach(program kavo kavo-save kavo-sim kavo-model kavo-content)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION games)
  endif()
endforeach()
install(DIRECTORY assets/ DESTINATION share/kavo-bricks)
install(FILES packaging/kavo-bricks.desktop DESTINATION share/applications)
foreach(size 48 128 256)
  install(FILES assets/images/app_icon/kavo-bricks-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kavo-bricks.png)
endforeach()
install(FILES docs/kavo-save.md docs/kavo-model.md docs/kavo-content.md docs/scripts.md
        DESTINATION share/doc/kavo-bricks)
